/*
 * Mimics a loading list with fixed blocks, so that the page has the list's shape before its data
 * arrives. The constructor adds one row after another to a vertical layout, and a final stretch
 * keeps them at the top. The whole is announced as a single "Loading".
 */
#include "ui/views/ListSkeleton.h"

#include "ui/views/Skeleton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {
namespace {

QWidget* placeholderRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The 23 is half of 46, which makes this block the avatar circle.
    layout->addWidget(new Skeleton(46, 46, 23, row), 0, Qt::AlignVCenter);
    layout->addSpacing(14);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(8);
    lines->addWidget(new Skeleton(160, 16, 10, row), 0, Qt::AlignLeft);
    lines->addWidget(new Skeleton(110, 12, 10, row), 0, Qt::AlignLeft);
    // The stretch gives the text column all the spare width and so pushes the last block to the
    // row's end.
    layout->addLayout(lines, 1);
    layout->setAlignment(lines, Qt::AlignVCenter);
    layout->addWidget(new Skeleton(64, 14, 10, row), 0, Qt::AlignVCenter);
    return row;
}

} // namespace

ListSkeleton::ListSkeleton(int count, QMargins padding, QWidget* parent)
    : QWidget(parent)
    , m_count(std::max(0, count)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* list = new QVBoxLayout(this);
    list->setContentsMargins(padding);
    list->setSpacing(14);
    for (int i = 0; i < m_count; ++i)
        list->addWidget(placeholderRow(this));
    // Without this, a view taller than its rows would spread the extra height among them.
    list->addStretch(1);
    setAccessibleName(QStringLiteral("Loading"));
}

} // namespace vorimo
