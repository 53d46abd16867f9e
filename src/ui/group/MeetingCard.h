#pragma once

#include "data/models/Meeting.h"
#include "data/util/Clock.h"

#include <QWidget>

#include <functional>

namespace vorimo {

class AppCard;
class StatusPill;
class TextLabel;

// A meeting on a card: a date badge (month over day, "--" without a date), the title with a line
// of its countdown (scheduled), venue and attendance (held), and a pill of the user's own
// attendance when given, else of the status. The whole card is one tap target.
class MeetingCard final : public QWidget {
    Q_OBJECT

public:
    MeetingCard(const Meeting& meeting, const Clock& clock, std::function<void()> onTap,
                QWidget* parent = nullptr);

    // "JAN" to "DEC", or "--" without a date.
    static QString monthOf(const std::optional<QDateTime>& date);
    // The line under the title.
    static QString subtitleOf(const Meeting& meeting, const Clock& clock);
    // "<present> present · <absent> absent".
    static QString attendanceOf(const Meeting& meeting);

    const Meeting& meeting() const { return m_meeting; }
    AppCard* card() const { return m_card; }
    TextLabel* subtitleLabel() const { return m_subtitle; }
    StatusPill* pill() const { return m_pill; }
    QString badgeMonth() const { return m_month; }
    QString badgeDay() const { return m_day; }

private:
    Meeting m_meeting;
    AppCard* m_card = nullptr;
    TextLabel* m_subtitle = nullptr;
    StatusPill* m_pill = nullptr;
    QString m_month;
    QString m_day;
};

} // namespace vorimo
