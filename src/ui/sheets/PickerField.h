#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

#include <memory>

namespace vorimo {

class Pickers;

// A box that looks like a field: the label small at the top, an icon at the start and the value
// under the label. A tap, Enter or Space opens the picker of the field that derives from this
// one, never two at a time; that field hands on what is picked and never changes its own value.
// Its value is its accessible description; once the picker has answered, the value then shown is
// told to a screen reader while the field holds the focus.
class PickerField : public TapSurface {
    Q_OBJECT

public:
    QString label() const { return m_label; }
    // The text shown for the value.
    virtual QString valueText() const = 0;
    // True while its picker is open.
    bool isPicking() const { return m_picking; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

protected:
    PickerField(const QString& label, const Icon& icon, std::shared_ptr<Pickers> pickers, QWidget* parent);

    const std::shared_ptr<Pickers>& pickers() const { return m_pickers; }
    // Opens the picker; called only while none is open. The answer ends with endPicking(), after
    // which the field that derives from this one may show a new value in the same turn.
    virtual void pick() = 0;
    void endPicking();
    // Shows a new value and tells screen readers of it.
    void showValue();

    void paintEvent(QPaintEvent* event) override;

private:
    void open();
    // Tells a screen reader the value the picker left, once the answer is shown.
    void tellValue();

    QString m_label;
    Icon m_icon;
    std::shared_ptr<Pickers> m_pickers;
    bool m_picking = false;
    // From the opening until the value is told: the focus comes back from the picker a turn
    // before its answer is shown, so the field reads no value that is about to change.
    bool m_valueUntold = false;
};

} // namespace vorimo
