#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

namespace vorimo {

// A Material assist chip: the filter chip's outlined 32-high label, for a one-tap action. A tap
// (or Enter, Space) emits clicked(); it never stays selected, so a screen reader meets a button.
class ActionChip final : public TapSurface {
    Q_OBJECT

public:
    explicit ActionChip(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    void setIcon(const Icon& icon);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    Icon m_icon;
};

} // namespace vorimo
