#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class ReadingStop;

// A reading stop as a screen reader meets it: a paragraph named by what it reads. Orca says a
// focused label's role after its text ("... label."); a paragraph's it leaves unsaid.
class AccessibleReadingStop final : public QAccessibleWidget {
public:
    explicit AccessibleReadingStop(ReadingStop* stop);

    QString text(QAccessible::Text t) const override;
};

} // namespace vorimo
