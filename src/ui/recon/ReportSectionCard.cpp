#include "ui/recon/ReportSectionCard.h"

#include "ui/kit/IconView.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/Icon.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppCard.h"

#include <QVBoxLayout>

namespace vorimo {
namespace {

const QString kSectionDot = QStringLiteral(" \u00b7 ");

struct Group {
    QString heading;
    const QStringList* lines;
};

} // namespace

QString ReportSectionCard::subtitle(const ReconSection& section) {
    return QStringLiteral("here %1").arg(section.hereCount) + kSectionDot +
           QStringLiteral("there %1").arg(section.thereCount) + kSectionDot +
           QStringLiteral("in both %1").arg(section.inBoth);
}

ReportSectionCard::ReportSectionCard(ReconSection section, QWidget* parent)
    : QWidget(parent)
    , m_section(std::move(section)) {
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
    m_header->setAccessibleName(m_section.title);
    if (!atPar) {
        m_chevron = new IconView(Icon::named("expand_more"), &ColorScheme::onSurfaceVariant, 24, 24);
        m_header->setTrailing(m_chevron);
        connect(m_header, &ListRow::clicked, this, [this] { setExpanded(!m_expanded); });
    }
    m_column->addWidget(m_header);

    auto* card = new AppCard(body, QMargins(4, 4, 4, 4), {}, std::nullopt, this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);
}

void ReportSectionCard::setExpanded(bool expanded) {
    if (!isExpandable() || expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (expanded && !m_details)
        buildDetails();
    if (m_details)
        m_details->setVisible(expanded);
    m_chevron->setIcon(Icon::named(expanded ? "expand_less" : "expand_more"));
    m_header->setAccessibleDescription(expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
}

void ReportSectionCard::buildDetails() {
    m_details = new QWidget;
    auto* list = new QVBoxLayout(m_details);
    list->setContentsMargins(16, 0, 16, 14);
    list->setSpacing(4);
    const Group groups[] = {
        {QStringLiteral("Only on this device"), &m_section.onlyHere},
        {QStringLiteral("Further along on this device"), &m_section.furtherHere},
        {QStringLiteral("Only on the other side"), &m_section.onlyThere},
        {QStringLiteral("Further along on the other side"), &m_section.furtherThere},
        {QStringLiteral("Different"), &m_section.different},
    };
    bool first = true;
    for (const Group& group : groups) {
        if (group.lines->isEmpty())
            continue;
        if (!first)
            list->addSpacing(8);
        first = false;
        auto* heading = new TextLabel(group.heading.toUpper(), TextStyle::LabelSmall, m_details);
        heading->setFontOverride(TypeScale::font(11, 800, 1.0));
        heading->setColorOf(TextLabel::onSurfaceVariant());
        heading->setObjectName(QStringLiteral("groupHeading"));
        list->addWidget(heading);
        // One label per group: a section may list thousands of records.
        const QStringList shown = group.lines->mid(0, kLinesShown);
        auto* lines = new TextLabel(shown.join(QLatin1Char('\n')), TextStyle::BodySmall, m_details);
        lines->setWordWrap(true);
        lines->setObjectName(QStringLiteral("groupLines"));
        lines->setTextInteractionFlags(Qt::TextSelectableByMouse);
        list->addWidget(lines);
        if (group.lines->size() > kLinesShown) {
            auto* more =
                new TextLabel(QStringLiteral("\u2026 and %1 more").arg(group.lines->size() - kLinesShown),
                              TextStyle::BodySmall, m_details);
            more->setColorOf(TextLabel::onSurfaceVariant());
            more->setObjectName(QStringLiteral("groupMore"));
            list->addWidget(more);
        }
    }
    m_column->addWidget(m_details);
}

} // namespace vorimo
