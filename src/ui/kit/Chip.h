#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

namespace vorimo {

// A Material filter chip: a 32-high rounded label that a tap selects or clears. Selected, it is
// tinted in primary and its label turns bold; it shows no check mark.
class Chip final : public TapSurface {
    Q_OBJECT

public:
    explicit Chip(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    void setIcon(const Icon& icon);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void toggled(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    Icon m_icon;
    bool m_selected = false;
};

} // namespace vorimo
