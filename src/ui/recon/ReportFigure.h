#pragma once

#include "ui/theme/Icon.h"

#include <QColor>
#include <QWidget>

namespace vorimo {

class FitLabel;
class TextLabel;

// One count of a comparison in a small card: a badge in the figure's colour, its caption under
// the badge and the count in large type. Three share a row even on a narrow window, so the
// caption sits below the badge rather than beside it.
class ReportFigure final : public QWidget {
    Q_OBJECT

public:
    ReportFigure(const QString& label, int value, const Icon& icon, const QColor& color,
                 QWidget* parent = nullptr);

    QString label() const { return m_labelText; }
    QString value() const;

private:
    QString m_labelText;
    FitLabel* m_value = nullptr;
};

} // namespace vorimo
