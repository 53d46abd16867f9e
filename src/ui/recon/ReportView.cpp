/*
 * Lays out a finished comparison from top to bottom: a row of three count tiles, a card saying
 * both sides match when they do, and one expandable card per section. Everything is built in the
 * constructor from the report, and the lists of tiles and sections are filled in display order.
 * Opening and closing is left to the section cards, so the view itself handles no input.
 */
#include "ui/recon/ReportView.h"

#include "ui/blocks/FigureTile.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/ReadingStop.h"
#include "ui/recon/ReconLabels.h"
#include "ui/recon/ReportSectionCard.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/Icon.h"
#include "ui/views/AppCard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// Paints the icon anew on each paint event and keeps no state of its own.
class VerifiedIcon final : public QWidget {
public:
    explicit VerifiedIcon(QWidget* parent = nullptr)
        : QWidget(parent) {
        // The fixed size equals the 26 passed to paint below, so the icon's square fills the
        // widget.
        setFixedSize(26, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Icon::named("verified").paint(painter, QRectF(rect()), 26, QColor::fromRgba(AppColors::green));
    }
};

} // namespace

ReportView::ReportView(const ReconReport& report, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* tiles = new QHBoxLayout();
    tiles->setSpacing(10);
    struct Figure {
        QString label;
        int value;
        const char* icon;
        QRgb color;
    };
    // "Only here" takes the phone count and "Only there" the server count; these captions also fit
    // a comparison with a file, where the other side is no server.
    const Figure figures[] = {
        {QStringLiteral("Only here"), report.onlyOnPhone(), "phone_android", AppColors::orange},
        {QStringLiteral("Only there"), report.onlyOnServer(), "cloud", AppColors::blue},
        {QStringLiteral("Different"), report.differences(), "compare_arrows", AppColors::red},
    };
    for (const Figure& f : figures) {
        const QString value = QString::number(f.value);
        auto* tile = new FigureTile(f.label, value, Icon::named(f.icon), QColor::fromRgba(f.color));
        // Equal thirds of whatever width the row has.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tile->setAccessibleName(f.label + QLatin1Char(' ') + value);
        // Each figure a reading stop, the ring along the tile's card.
        auto* stop = new ReadingStop(tile);
        stop->setRingAlongContent(tile->card()->radius());
        FocusKey::set(stop, QStringLiteral("report:tile:") + f.label);
        tiles->addWidget(stop, 1);
        m_tiles.append(tile);
    }
    column->addLayout(tiles);
    column->addSpacing(4);

    // When anything differs this card is left out and m_atPar stays null.
    if (report.atPar()) {
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        const int room = ReconLabels::kRoom;
        row->setSpacing(12 - room);
        row->addWidget(new VerifiedIcon(body), 0, Qt::AlignVCenter);
        ReadingStop* line = ReconLabels::bold(kAtPar, body);
        FocusKey::set(line, QStringLiteral("report:atPar"));
        row->addWidget(line, 1);
        auto* card = new AppCard(body, QMargins(16, 14 - room, 16 - room, 14 - room));
        card->setAccessibleName(kAtPar);
        m_atPar = card;
        column->addWidget(card);
    }
    // Sections at par get a card as well, with a row that does not open. Each card takes its
    // section by value, so no card points into the report once the constructor has returned.
    for (const ReconSection& section : report.sections) {
        auto* card = new ReportSectionCard(section, this);
        m_sections.append(card);
        column->addWidget(card);
    }
}

} // namespace vorimo
