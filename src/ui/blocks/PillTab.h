#pragma once

#include "ui/kit/TabSurface.h"

namespace vorimo {

// One tab of PillTabs: its label, bold and in on-primary while selected. Left and Right ask for the tab
// beside it; Enter selects it as Space does, and a screen reader is told so.
class PillTab final : public TabSurface {
    Q_OBJECT

public:
    explicit PillTab(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    // The label's colour in the active theme.
    QColor labelColor() const;
    // The room left and right of the label: kPadding unless the strip is short of width.
    int padding() const { return m_padding; }
    void setPadding(int padding);
    // The label's own width, bold as when selected.
    int labelWidth() const;

    static constexpr int kPadding = 16;
    // What a reader is told when Enter selects the tab labelled `label`.
    static QString selectedNotice(const QString& label);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void stepRequested(int step);

protected:
    void showSelected(bool selected) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_label;
    int m_padding = kPadding;
};

} // namespace vorimo
