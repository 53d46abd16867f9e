/*
 * Shows one record kind as a row of counts that, when the two sides differ, opens to lists of the
 * differing records. The constructor picks one of two forms: a clickable row with a chevron, or a
 * row wrapped in a reading stop. A click goes through setExpanded, which has buildDetails make the
 * lists on the first opening and afterwards shows or hides that same widget. The visible lists and
 * the spoken summary both come from groupsOf, so they agree on order and wording.
 */
#include "ui/recon/ReportSectionCard.h"

#include "ui/kit/FocusKey.h"
#include "ui/kit/IconView.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TabChain.h"
#include "ui/kit/TextLabel.h"
#include "ui/recon/ReconLabels.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/Icon.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppCard.h"

#include <QVBoxLayout>

namespace vorimo {
namespace {

const QString kSectionDot = QStringLiteral(" \u00b7 ");

// The pointer refers to a list inside the section handed to groupsOf, so a Group must not outlive
// that section.
struct Group {
    QString heading;
    const QStringList* lines;
};

// The order here is the order on screen and in the spoken summary. Empty groups are returned too,
// and both callers skip them.
QList<Group> groupsOf(const ReconSection& section) {
    return {
        {QStringLiteral("Only on this device"), &section.onlyHere},
        {QStringLiteral("Further along on this device"), &section.furtherHere},
        {QStringLiteral("Only on the other side"), &section.onlyThere},
        {QStringLiteral("Further along on the other side"), &section.furtherThere},
        {QStringLiteral("Different"), &section.different},
    };
}

} // namespace

// Counts the full lists, not the lines shown: 250 records missing on the other side read as "250
// only on this device" although the opened list stops at kLinesShown.
QString ReportSectionCard::contents(const ReconSection& section) {
    QStringList parts;
    for (const Group& group : groupsOf(section)) {
        if (!group.lines->isEmpty())
            parts << QString::number(group.lines->size()) + QLatin1Char(' ') + group.heading.toLower();
    }
    return parts.join(QStringLiteral(", "));
}

// The state comes in as an argument, so the constructor can describe the closed row and
// setExpanded the new state with the same function.
QString ReportSectionCard::headerDescription(const ReconSection& section, bool expanded) {
    return (expanded ? QStringLiteral("Expanded: the records not at par follow, ")
                     : QStringLiteral("Collapsed: opens the records not at par, ")) +
           contents(section);
}

// These counts are taken from the section as it gives them; they are not added up from its lists.
QString ReportSectionCard::subtitle(const ReconSection& section) {
    return QStringLiteral("here %1").arg(section.hereCount) + kSectionDot +
           QStringLiteral("there %1").arg(section.thereCount) + kSectionDot +
           QStringLiteral("in both %1").arg(section.inBoth);
}

ReportSectionCard::ReportSectionCard(ReconSection section, QWidget* parent)
    : QWidget(parent)
    , m_section(std::move(section)) {
    // From here on the code reads m_section, because the parameter was moved from in the
    // initialiser list.
    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_header = new ListRow(m_section.title, subtitle(m_section), body);
    m_header->titleLabel()->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 700));
    const bool atPar = m_section.atPar();
    m_header->setLeading(new IconView(Icon::named(atPar ? "check_circle" : "error_outline"),
                                      QColor::fromRgba(atPar ? AppColors::green : AppColors::orange), 24,
                                      24));
    m_header->setInteractive(!atPar);
    // Read with its counts; a row that opens says what it opens.
    const QString reading = m_section.title + QStringLiteral(", ") + subtitle(m_section);
    m_header->setAccessibleName(reading);
    // The key is made from the title, so a card built again for the same kind gets the same key.
    FocusKey::set(m_header, QStringLiteral("section:") + m_section.title);
    if (!atPar) {
        m_chevron = new IconView(Icon::named("expand_more"), &ColorScheme::onSurfaceVariant, 24, 24);
        m_header->setTrailing(m_chevron);
        m_header->setAccessibleDescription(headerDescription(m_section, false));
        connect(m_header, &ListRow::clicked, this, [this] { setExpanded(!m_expanded); });
        m_column->addWidget(m_header);
    } else {
        // Nothing to open: the row is only read, a reading stop round it.
        auto* stop = new ReadingStop(m_header, body);
        // The row keeps its own padding: the ring runs along its edge, inside the card's.
        stop->setRingAlongContent(16);
        // The stop speaks the same title and counts as the row's accessible name, for example
        // "<title>, here 25 · there 26 · in both 25".
        stop->setReading(reading);
        FocusKey::set(stop, QStringLiteral("section:") + m_section.title + QStringLiteral(":read"));
        m_column->addWidget(stop);
    }

    auto* card = new AppCard(body, QMargins(4, 4, 4, 4), {}, std::nullopt, this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);
}

void ReportSectionCard::setExpanded(bool expanded) {
    // A section at par has no chevron, so returning here also keeps the code below from using a
    // null m_chevron. Asking for the current state changes nothing.
    if (!isExpandable() || expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (expanded && !m_details)
        buildDetails();
    // Closing hides the lists and keeps them, so opening again costs no rebuild and m_details
    // stays set after the first opening.
    if (m_details)
        m_details->setVisible(expanded);
    m_chevron->setIcon(Icon::named(expanded ? "expand_less" : "expand_more"));
    m_header->setAccessibleDescription(headerDescription(m_section, expanded));
}

void ReportSectionCard::buildDetails() {
    m_details = new QWidget;
    auto* list = new QVBoxLayout(m_details);
    // Each group a stop keeping the ring's room round its text: the margins that room less.
    const int room = ReconLabels::kRoom;
    list->setContentsMargins(16 - room, 0, 16 - room, 14 - room);
    list->setSpacing(0);
    // Counts the groups that are shown, since empty ones are skipped before the increment. If just
    // "Only on the other side" and "Different" have lines, their keys end in group:0 and group:1.
    int index = 0;
    for (const Group& group : groupsOf(m_section)) {
        if (group.lines->isEmpty())
            continue;
        // Each group one reading stop: its name, then its lines.
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // Capitals are for the eye alone; the reading below uses the heading in its normal case.
        auto* heading = new TextLabel(group.heading.toUpper(), TextStyle::LabelSmall, block);
        heading->setFontOverride(TypeScale::font(11, 800, 1.0));
        heading->setColorOf(TextLabel::onSurfaceVariant());
        heading->setObjectName(QStringLiteral("groupHeading"));
        column->addWidget(heading);
        // One label per group: a section may list thousands of records.
        const QStringList shown = group.lines->mid(0, kLinesShown);
        // The lines are joined with line breaks, so one label holds up to 100 records.
        auto* lines = new TextLabel(shown.join(QLatin1Char('\n')), TextStyle::BodySmall, block);
        lines->setWordWrap(true);
        lines->setObjectName(QStringLiteral("groupLines"));
        lines->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(lines);
        // The reading covers the same capped lines as the label, with "; " between them instead of
        // line breaks.
        QString reading = group.heading + QStringLiteral(": ") + shown.join(QStringLiteral("; "));
        // With 130 lines, 100 are shown and this adds "… and 30 more" to both the card and the
        // reading; with exactly 100 nothing is added.
        if (group.lines->size() > kLinesShown) {
            auto* more =
                new TextLabel(QStringLiteral("\u2026 and %1 more").arg(group.lines->size() - kLinesShown),
                              TextStyle::BodySmall, block);
            more->setColorOf(TextLabel::onSurfaceVariant());
            more->setObjectName(QStringLiteral("groupMore"));
            column->addWidget(more);
            reading += QStringLiteral("; ") + more->text();
        }
        auto* stop = new ReadingStop(block, m_details);
        stop->setReading(reading);
        FocusKey::set(stop, QStringLiteral("section:%1:group:%2").arg(m_section.title).arg(index++));
        list->addWidget(stop);
    }
    // Adding the widget to the column gives it a parent, and so the same window as the row. The
    // move in the Tab order comes after that, because Qt keeps one focus chain per window.
    m_column->addWidget(m_details);
    // Built after the rest of the screen: the lists follow their row in the Tab order.
    TabChain::moveAfter(m_header, m_details);
}

} // namespace vorimo
