#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class ReadingStop;

// A reading stop as a screen reader meets it: static text named by what it reads.
class AccessibleReadingStop final : public QAccessibleWidget {
public:
    explicit AccessibleReadingStop(ReadingStop* stop);

    QString text(QAccessible::Text t) const override;
};

} // namespace vorimo
