#pragma once

// Reads a text node as an AT-SPI client does (orca 43 builds the line it speaks this way): the
// attribute run at offset 0, then the run at the end of each, each run's characters in turn.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace vorimo::test {

struct ReadThroughRuns {
    QString read;  // what the runs cover, in order
    QString fault; // empty when the runs cover the text as one after another from 0 to its end
};

inline ReadThroughRuns readThroughRuns(QAccessibleTextInterface* text) {
    ReadThroughRuns out;
    const int count = text->characterCount();
    int offset = 0;
    while (offset < count) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        if (start > offset || end <= offset)
            out.fault +=
                QStringLiteral("offset %1 lies outside its run %2..%3; ").arg(offset).arg(start).arg(end);
        // A client goes on at the run's end, and at least one further.
        const int from = std::max(start, offset);
        if (end > from)
            out.read += text->text(from, std::min(end, count));
        offset = std::max(end, offset + 1);
    }
    // The end offset lies in the run before it (the one empty run of an empty text).
    int start = -1;
    int end = -1;
    text->attributes(count, &start, &end);
    if (end != count || start > count || (count > 0 && start >= count))
        out.fault += QStringLiteral("the end offset %1 lies in %2..%3").arg(count).arg(start).arg(end);
    return out;
}

// Every node under `root` (its own included) with a text interface, depth first.
inline void
forEachTextNode(QAccessibleInterface* root,
                const std::function<void(QAccessibleInterface*, QAccessibleTextInterface*)>& visit,
                int depth = 0) {
    if (!root || depth > 64)
        return;
    if (QAccessibleTextInterface* text = root->textInterface())
        visit(root, text);
    for (int i = 0; i < root->childCount(); ++i)
        forEachTextNode(root->child(i), visit, depth + 1);
}

} // namespace vorimo::test
