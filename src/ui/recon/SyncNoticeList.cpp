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
    column->setSpacing(2);
    for (qsizetype i = 0; i < notices.size(); ++i) {
        auto* line = ReconLabels::small(notices[i]);
        line->setObjectName(QStringLiteral("notice"));
        auto* stop = new ReadingStop(line, this);
        stop->setReading(notices[i]);
        // Found again by its place when the outcome is drawn anew.
        FocusKey::set(stop, QStringLiteral("recon:notice:") + QString::number(i));
        column->addWidget(stop);
        m_stops.append(stop);
    }
}

} // namespace vorimo
