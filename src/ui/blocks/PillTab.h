#pragma once

#include "ui/kit/TapSurface.h"

namespace vorimo {

// One tab of PillTabs: its label, bold and in on-primary while selected. Left and Right ask for the tab
// beside it.
class PillTab final : public TapSurface {
    Q_OBJECT

public:
    explicit PillTab(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The label's colour in the active theme.
    QColor labelColor() const;
    // The room left and right of the label: kPadding unless the strip is short of width.
    int padding() const { return m_padding; }
    void setPadding(int padding);
    // The label's own width, bold as when selected.
    int labelWidth() const;

    static constexpr int kPadding = 16;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void stepRequested(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_label;
    bool m_selected = false;
    int m_padding = kPadding;
};

} // namespace vorimo
