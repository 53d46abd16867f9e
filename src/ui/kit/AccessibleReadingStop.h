#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class ReadingStop;

// A reading stop as a screen reader meets it: a node named by what it reads and nothing more.
// Orca 43 says a focused label's role after its text ("... label.") and a focusable paragraph's
// "read only"; the role Qt hands AT-SPI as a filler (Whitespace) it leaves unsaid.
class AccessibleReadingStop final : public QAccessibleWidget {
public:
    explicit AccessibleReadingStop(ReadingStop* stop);

    QString text(QAccessible::Text t) const override;
};

} // namespace vorimo
