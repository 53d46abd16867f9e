#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

namespace vorimo {

class Spinner;

// An outlined demo sign-in button: its icon in its own colour, or a small spinner while busy,
// before the label.
class DemoButton final : public TapSurface {
    Q_OBJECT

public:
    DemoButton(const QString& label, const Icon& icon, const QColor& color, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    QSize sizeHint() const override { return {160, 52}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRectF iconBox() const;

    QString m_label;
    Icon m_icon;
    QColor m_color;
    bool m_busy = false;
    Spinner* m_spinner = nullptr;
};

} // namespace vorimo
