/*
 * Builds the dashboard's loading picture once, in the constructor, from plain placeholders that
 * need no data. It takes the column width and margins from HomeLayout, the measures the home
 * screens share.
 */
#include "ui/home/DashboardSkeleton.h"

#include "ui/blocks/GradientHeader.h"
#include "ui/home/HomeLayout.h"
#include "ui/layout/CenteredColumn.h"
#include "ui/views/Skeleton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {

DashboardSkeleton::DashboardSkeleton(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(QStringLiteral("Loading the dashboard"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // The header's own padding (12 above, 24 below) makes up the rest of the 290.
    auto* filler = new QWidget();
    filler->setFixedHeight(290 - 12 - 24);
    m_header = new GradientHeader(filler);
    m_header->setFixedHeight(290);
    page->addWidget(m_header);

    auto* sections = new CenteredColumn(HomeLayout::kDashboardWidth);
    sections->column()->setContentsMargins(HomeLayout::sectionMargins());
    sections->column()->setSpacing(16);
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    // Equal stretch shares the width whatever the placeholders ask for: a row of 948 less two gaps
    // of 12 leaves 308 for each.
    for (int i = 0; i < 3; ++i)
        row->addWidget(new Skeleton(std::nullopt, 80, 10), 1);
    sections->column()->addLayout(row);
    sections->addWidget(new Skeleton(std::nullopt, 140, 10));
    sections->addWidget(new Skeleton(std::nullopt, 200, 10));
    page->addWidget(sections);
    page->addStretch(1);
}

// The search goes through all descendants, so it finds the placeholders inside the nested column
// without a list being kept.
QList<Skeleton*> DashboardSkeleton::placeholders() const {
    return findChildren<Skeleton*>();
}

} // namespace vorimo
