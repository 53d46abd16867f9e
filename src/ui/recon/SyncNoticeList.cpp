#include "ui/recon/SyncNoticeList.h"

#include "ui/kit/FocusKey.h"
#include "ui/kit/ReadingStop.h"
#include "ui/recon/ReconLabels.h"

#include <QVBoxLayout>

namespace vorimo {

SyncNoticeList::SyncNoticeList(const QStringList& notices, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Each line is a stop with its ring's room round it: the room keeps them apart.
    column->setSpacing(0);
    for (qsizetype i = 0; i < notices.size(); ++i) {
        ReadingStop* stop = ReconLabels::small(notices[i], this);
        ReconLabels::labelOf(stop)->setObjectName(QStringLiteral("notice"));
        stop->setReading(notices[i]);
        // Found again by its place when the outcome is drawn anew.
        FocusKey::set(stop, QStringLiteral("recon:notice:") + QString::number(i));
        column->addWidget(stop);
        m_stops.append(stop);
    }
}

} // namespace vorimo
