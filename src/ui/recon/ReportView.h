#pragma once

#include "data/exchange/ReconReport.h"

#include <QList>
#include <QWidget>

namespace vorimo {

class FigureTile;
class ReportSectionCard;

// A comparison of this device ("here") with the server or a file ("there"): three tiles ("Only
// here", "Only there", "Different"), an "At par" card when nothing differs, then one card per
// record kind. Read-only; built from the report alone.
class ReportView final : public QWidget {
    Q_OBJECT

public:
    static inline const QString kAtPar = QStringLiteral("At par - both sides hold the same records.");

    explicit ReportView(const ReconReport& report, QWidget* parent = nullptr);

    const QList<FigureTile*>& tiles() const { return m_tiles; }
    const QList<ReportSectionCard*>& sections() const { return m_sections; }
    // Null unless every section is at par.
    QWidget* atParCard() const { return m_atPar; }

private:
    QList<FigureTile*> m_tiles;
    QList<ReportSectionCard*> m_sections;
    QWidget* m_atPar = nullptr;
};

} // namespace vorimo
