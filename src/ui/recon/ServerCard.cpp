/*
 * Builds the server card once and then redraws it from a single state value. The constructor lays
 * out all widgets, connects the buttons to the card's signals and ends in setState, which both
 * fills the first view and serves every later change. The two static functions turn the connection
 * and the background sync into text, and setState decides from them and the busy flags what is
 * visible, enabled and coloured. Nothing here changes the stored state on a click: a signal goes
 * out, and the card changes with the next setState.
 */
#include "ui/recon/ServerCard.h"

#include "data/util/Fmt.h"
#include "ui/kit/BusyBar.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TextLabel.h"
#include "ui/recon/ReconLabels.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/Icon.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {

namespace {
const QString kServerDot = QStringLiteral(" \u00b7 ");
} // namespace

QString ServerCard::connectionLine(const std::optional<CoreConnection>& connection) {
    if (!connection)
        return kPaused;
    return connection->userName + kServerDot +
           (connection->canImport ? QStringLiteral("can send and receive")
                                  : QStringLiteral("receive only (not the treasurer)"));
}

// A running sync hides the result of the previous one, and no run yet gives no line. Otherwise the
// parts build up: time, then ": " and the summary if there is one, then the error on a line of its
// own. With an error and no summary, the error follows the time directly on the next line.
std::optional<QString> ServerCard::backgroundLine(const AutoSyncState& background) {
    if (background.running)
        return kBackgroundRunning;
    if (!background.lastRunAt)
        return std::nullopt;
    QString line = QStringLiteral("Last background sync ") + Fmt::dateTime(*background.lastRunAt);
    if (background.lastSummary)
        line += QStringLiteral(": ") + *background.lastSummary;
    if (background.lastError)
        line += QLatin1Char('\n') + *background.lastError;
    return line;
}

ServerCard::ServerCard(QWidget* parent)
    : QWidget(parent) {
    // Created without a parent; it is handed to the card further down, once its contents are laid
    // out.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The stops keep the ring's room round their texts; the rest stands that room in.
    const int room = ReconLabels::kRoom;
    // Gives a layout of plain widgets the side margins that the reading stops have built in, so
    // both line up at the same left and right edge. Returns the layout so it can be passed
    // straight to addLayout.
    const auto inset = [room](QLayout* layout, int bottom = 0) {
        layout->setContentsMargins(room, 0, room, bottom);
        return layout;
    };
    auto* head = new QHBoxLayout();
    // The heading's stop brings its own room on the left, so the spacing is reduced by it and the
    // visible gap stays 12. The other "- room" values follow the same rule.
    head->setSpacing(12 - room);
    auto* badge = new QVBoxLayout();
    // Room on the left and top only, which puts the badge level with the heading's text inside its
    // stop.
    badge->setContentsMargins(room, room, 0, 0);
    m_badge = new IconBadge(Icon::named("cloud"), QColor::fromRgba(AppColors::muted), 40, body);
    badge->addWidget(m_badge);
    badge->addStretch(1);
    head->addLayout(badge);
    m_heading = ReconLabels::heading(QStringLiteral("Vorimo server"), kPaused, body);
    FocusKey::set(m_heading.stop, QStringLiteral("server:title"));
    m_line = m_heading.line;
    head->addWidget(m_heading.stop, 1);
    column->addLayout(head);
    column->addSpacing(14 - room);

    m_resume =
        new Button(Button::Kind::Filled, QStringLiteral("Resume syncing"), Icon::named("lock_open"), body);
    auto* resume = new QHBoxLayout();
    resume->addWidget(m_resume);
    column->addLayout(inset(resume));
    // Check and Sync now share a container so that setState can show or hide both with one call,
    // margins included.
    m_pair = new QWidget(body);
    auto* pair = new QHBoxLayout(m_pair);
    pair->setContentsMargins(room, 0, room, 0);
    pair->setSpacing(10);
    m_check = new Button(Button::Kind::Outlined, QStringLiteral("Check"), Icon::named("checklist"), m_pair);
    m_sync = new Button(Button::Kind::Filled, QStringLiteral("Sync now"), Icon::named("sync"), m_pair);
    pair->addWidget(m_check, 1);
    pair->addWidget(m_sync, 1);
    column->addWidget(m_pair);

    column->addSpacing(12);
    m_bar = new BusyBar(body);
    auto* bar = new QHBoxLayout();
    bar->addWidget(m_bar);
    column->addLayout(inset(bar));
    m_progressLine = ReconLabels::muted({}, body);
    FocusKey::set(m_progressLine, QStringLiteral("server:progress"));
    m_progress = ReconLabels::labelOf(m_progressLine);
    column->addWidget(m_progressLine);

    column->addSpacing(8);
    auto* toggle = new QHBoxLayout();
    inset(toggle, room);
    toggle->setSpacing(12);
    auto* toggleText = new QVBoxLayout();
    toggleText->setSpacing(2);
    auto* switchLabel = new TextLabel(kSwitchLabel, TextStyle::BodyLarge, body);
    switchLabel->setWordWrap(true);
    toggleText->addWidget(switchLabel);
    // Read as the switch's description: no stop of its own.
    auto* switchText = new TextLabel(kSwitchText, TextStyle::BodySmall, body);
    switchText->setColorOf(TextLabel::onSurfaceVariant());
    switchText->setWordWrap(true);
    toggleText->addWidget(switchText);
    toggle->addLayout(toggleText, 1);
    m_switch = new Switch(body);
    // The visible label is a separate widget, so the switch needs the same text as its own name
    // for a screen reader.
    m_switch->setAccessibleName(kSwitchLabel);
    m_switch->setAccessibleDescription(kSwitchText);
    toggle->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addLayout(toggle);

    m_backgroundLine = ReconLabels::small({}, body);
    FocusKey::set(m_backgroundLine, QStringLiteral("server:background"));
    m_background = ReconLabels::labelOf(m_backgroundLine);
    column->addWidget(m_backgroundLine);

    // The content already keeps the room at its sides, so the card's padding gives it up: 18 -
    // room plus room makes 18 at the left and right.
    auto* card =
        new AppCard(body, QMargins(18 - room, 18 - room, 18 - room, 14 - room), {}, std::nullopt, this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);

    connect(m_resume, &Button::clicked, this, &ServerCard::resumeRequested);
    connect(m_check, &Button::clicked, this, &ServerCard::checkRequested);
    connect(m_sync, &Button::clicked, this, &ServerCard::syncRequested);
    // The switch shows the stored value until the store answers: a tap asks for the other one.
    m_switch->setTogglesOnTap(false);
    connect(m_switch, &Switch::clicked, this, [this] { emit autoSyncRequested(!m_switch->isChecked()); });
    // Must come after all widgets exist, since setState touches nearly all of them. The default
    // state has no connection, so a new card starts as paused with the resume button showing.
    setState(m_state);
}

// Redraws everything from the state given, without comparing it to the last one, so a caller
// passes a complete state each time.
void ServerCard::setState(const ServerCardState& state) {
    m_state = state;
    const bool connected = state.connection.has_value();
    m_badge->setColor(QColor::fromRgba(connected ? AppColors::green : AppColors::muted));
    ReconLabels::setHeadingLine(m_heading, connectionLine(state.connection));
    // Exactly one of the two shows: resuming needs a missing connection, checking and syncing an
    // existing one.
    m_resume->setVisible(!connected);
    m_pair->setVisible(connected);
    // The button pressed shows its work busy and keeps the focus; the others wait disabled.
    m_resume->setOffered(!state.busy);
    // A background sync blocks these two but not resuming, which depends on the screen's own
    // actions alone.
    const bool canRun = !state.busy && !state.background.running;
    m_check->setOffered(canRun);
    m_sync->setOffered(canRun);
    m_bar->setVisible(state.busy);
    m_progress->setText(state.progress.value_or(QString()));
    // Progress text left in the state after an action ended stays hidden, because busy is required
    // too.
    m_progressLine->setVisible(state.busy && state.progress.has_value());
    m_switch->setChecked(state.autoSync);
    const std::optional<QString> line = backgroundLine(state.background);
    m_background->setText(line.value_or(QString()));
    m_backgroundLine->setVisible(line.has_value());
    // While a sync runs the line reads as running, so an error kept from the last run must not
    // colour it.
    m_background->setColorOf(!state.background.running && state.background.lastError
                                 ? TextLabel::error()
                                 : TextLabel::onSurfaceVariant());
}

} // namespace vorimo
