#pragma once

#include "ui/platform/SystemTheme.h"

namespace vorimo {

// The test double: a preference the test sets, told like the system's.
class ScriptedSystemTheme final : public SystemTheme {
    Q_OBJECT

public:
    explicit ScriptedSystemTheme(bool dark = false)
        : m_dark(dark) {}

    bool prefersDark() const override { return m_dark; }
    void setPrefersDark(bool dark) {
        if (dark == m_dark)
            return;
        m_dark = dark;
        emit changed();
    }

private:
    bool m_dark;
};

} // namespace vorimo
