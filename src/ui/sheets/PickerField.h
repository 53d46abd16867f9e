#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

#include <memory>
#include <optional>

namespace vorimo {

class Pickers;

// A box that looks like a field: the label small at the top, an icon at the start and the value
// under the label. A tap, Enter or Space opens the picker of the field that derives from this
// one, never two at a time; that field hands on what is picked and never changes its own value.
// Its value is its accessible description. A picker that tells the value chosen before the focus
// comes back has the field read with it (foretellValue); otherwise the value then shown is told
// to a screen reader once the picker has answered with one. A picker left with none tells nothing.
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
    // which the field that derives from this one may show a new value in the same turn;
    // answered() first when the picker gave a value.
    virtual void pick() = 0;
    void answered() { m_answered = true; }
    void endPicking();
    // The text the field is about to show, told while the picker closes with it: the field is
    // read with it when the focus comes back, and nothing more is said. Fields whose pickers
    // tell it set this before their first pick.
    void foretellValue(const QString& text);
    void setForetold(bool foretold) { m_foretells = foretold; }
    // Shows a new value and tells screen readers of it.
    void showValue();

    void paintEvent(QPaintEvent* event) override;

private:
    void open();
    // Tells a screen reader the value the picker left, once the answer is shown, unless the field
    // was read with it already.
    void tellValue();
    void describe(const QString& text);

    QString m_label;
    Icon m_icon;
    std::shared_ptr<Pickers> m_pickers;
    bool m_picking = false;
    // From the opening until the value is told: the focus comes back from the picker a turn
    // before its answer is shown, so a field whose value is not foretold reads none that is about
    // to change.
    bool m_valueUntold = false;
    bool m_foretells = false;
    bool m_answered = false;
    std::optional<QString> m_foretold;
};

} // namespace vorimo
