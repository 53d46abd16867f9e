/*
 * Builds the common account page once, in the constructor, from top to bottom: back row, stretch,
 * wordmark, then the sheet with the caller's widgets. The first show event then runs the entrance
 * animation on the wordmark and the sheet, which therefore must exist by then.
 */
#include "ui/account/AuthFrame.h"

#include "ui/account/CenteredBox.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/Motion.h"
#include "ui/views/AppWordmark.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {

// The year is padded with zeros to four digits, so 2025 stays "2025" and 987 would become "0987".
QString AuthFrame::footerText(const QDate& today) {
    return QStringLiteral("\u00A9 %1 Vorimo: Group Savings").arg(today.year(), 4, 10, QLatin1Char('0'));
}

AuthFrame::AuthFrame(const QString& title, const QString& subtitle, const QList<QWidget*>& children,
                     std::function<void()> onBack, std::shared_ptr<const Clock> clock, QWidget* parent)
    : GradientPage(parent) {
    QVBoxLayout* col = column();

    auto* backRow = new QHBoxLayout();
    backRow->setContentsMargins(8, 8, 8, 0);
    m_back = new IconButton(Icon::named("arrow_back"), content());
    m_back->setIconColor(Qt::white);
    m_back->setAccessibleName(QStringLiteral("Back"));
    m_back->setToolTip(QStringLiteral("Back"));
    // The callback is moved into the connection, and an empty one makes the click do nothing,
    // since calling an empty std::function would throw.
    connect(m_back, &IconButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    backRow->addWidget(m_back);
    backRow->addStretch(1);
    col->addLayout(backRow);
    col->addSpacing(12);
    // The stretch takes the spare height, which pushes the wordmark and the sheet down to the
    // lower edge.
    col->addStretch(1);

    m_wordmark = new AppWordmark(52, true, content());
    col->addWidget(m_wordmark, 0, Qt::AlignHCenter);
    col->addSpacing(28);

    m_sheet = new SheetPanel(32, content());
    m_sheet->setObjectName(QStringLiteral("authSheet"));
    auto* inner = new QVBoxLayout(m_sheet);
    inner->setContentsMargins(24, 28, 24, 20);
    inner->setSpacing(0);
    m_title = new TextLabel(title, TextStyle::HeadlineSmall, m_sheet);
    m_title->setHeading(true);
    m_title->setWordWrap(true);
    inner->addWidget(m_title);
    inner->addSpacing(4);
    m_subtitle = new TextLabel(subtitle, TextStyle::BodyMedium, m_sheet);
    m_subtitle->setColorOf(TextLabel::onSurfaceVariant());
    m_subtitle->setWordWrap(true);
    inner->addWidget(m_subtitle);
    inner->addSpacing(18);
    // The sheet becomes the Qt parent of each widget passed in and deletes it with itself, so the
    // caller must not delete them afterwards or pass null.
    for (QWidget* child : children) {
        child->setParent(m_sheet);
        inner->addWidget(child);
    }
    inner->addSpacing(18);
    // Reads the clock once, so the clock must not be null and a page left open over New Year keeps
    // its old year.
    m_footer = new TextLabel(footerText(clock->today()), TextStyle::BodySmall, m_sheet);
    m_footer->setColorOf(TextLabel::onSurfaceVariant());
    m_footer->setAlignment(Qt::AlignHCenter);
    inner->addWidget(m_footer);
    // CenteredBox takes the sheet over as its own child and places it by hand, so the sheet itself
    // is not added to the column.
    col->addWidget(new CenteredBox(m_sheet, 480, content()));
}

void AuthFrame::showEvent(QShowEvent* event) {
    GradientPage::showEvent(event);
    // Qt sends a show event each time the page reappears; the flag keeps the entrance to the first
    // one.
    if (m_entered)
        return;
    m_entered = true;
    Motion::fade(m_wordmark, 0.0, 1.0, 450);
    Motion::slideUp(m_wordmark, -0.15, 450);
    Motion::fade(m_sheet, 0.0, 1.0, 420, 120, QEasingCurve::OutCubic);
    Motion::slideUp(m_sheet, 0.10, 420, 120, QEasingCurve::OutCubic);
}

} // namespace vorimo
