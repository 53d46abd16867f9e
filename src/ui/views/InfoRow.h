#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

#include <functional>
#include <optional>

namespace vorimo {

class TextLabel;

// A detail line: an icon, a small caption and the value under it; "—" for a value that is
// absent or blank. With `onTap` the row takes focus, acts on a click, Enter or Space and ends
// in a chevron.
class InfoRow final : public TapSurface {
    Q_OBJECT

public:
    InfoRow(const Icon& icon, const QString& label, const std::optional<QString>& value = std::nullopt,
            std::function<void()> onTap = {}, QWidget* parent = nullptr);

    // The value as shown: untrimmed, or "—" when it is absent or empty after trimming.
    static QString shownValue(const std::optional<QString>& value);

    TextLabel* labelLabel() const { return m_label; }
    TextLabel* valueLabel() const { return m_value; }
    bool hasChevron() const { return static_cast<bool>(m_onTap); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    TextLabel* m_label = nullptr;
    TextLabel* m_value = nullptr;
    std::function<void()> m_onTap;
};

} // namespace vorimo
