#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

namespace vorimo {

// A meeting's day on a small indigo-tinted tile: the month in three upper-case letters ("JAN"
// to "DEC") above the day of the month. A meeting without a date shows "--" and no day, as the
// meetings list does: a made-up day would look like a real one.
class DateBadge final : public QWidget {
    Q_OBJECT

public:
    explicit DateBadge(const std::optional<QDate>& date, QWidget* parent = nullptr);

    // "JAN" for 1 to "DEC" for 12.
    static QString monthText(int month);
    QString shownMonth() const;
    QString shownDay() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QDate> m_date;
};

} // namespace vorimo
