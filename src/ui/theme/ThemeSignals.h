#pragma once

#include <QObject>

namespace vorimo {

// Tells views that another theme was applied, so those that set colours or fonts of their own
// (rather than painting from AppTheme::active()) can set them again.
class ThemeSignals final : public QObject {
    Q_OBJECT

public:
    static ThemeSignals& instance();

signals:
    void changed();

private:
    ThemeSignals() = default;
};

} // namespace vorimo
