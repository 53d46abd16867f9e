#pragma once

#include <QColor>
#include <QWidget>

namespace vorimo {

// A 56-wide rounded tile in a tint at 10 % opacity: a month in capitals over a day, both in the tint.
class MeetingDateBadge final : public QWidget {
    Q_OBJECT

public:
    MeetingDateBadge(const QString& month, const QString& day, const QColor& tint, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {56, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_month;
    QString m_day;
    QColor m_tint;
};

} // namespace vorimo
