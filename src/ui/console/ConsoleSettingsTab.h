#pragma once

#include "data/util/Json.h"
#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QWidget>

namespace vorimo {

template <class T> class AsyncView;
class Switch;

// The console's third tab: two platform settings that govern the sign-in screens, each a switch
// that saves its one key at once. A switch shows the loaded value, never its own click: the
// reload after a save decides, and a refused save leaves it as loaded. A switch ignores presses
// while its own save runs.
class ConsoleSettingsTab final : public QWidget {
    Q_OBJECT

public:
    explicit ConsoleSettingsTab(ProviderContainer& container, QWidget* parent = nullptr);

    static constexpr char kAllowSignup[] = "allowSignup";
    static constexpr char kEmailCodes[] = "requireEmailVerification";

    AsyncView<Json>* body() const { return m_body; }
    // The switch of a key; null while the settings are not shown.
    Switch* switchOf(const QString& key) const;
    bool isSaving(const QString& key) const { return m_saving.contains(key); }

private:
    QWidget* build(const Json& settings);
    void changed(const QString& key, bool loaded, bool wanted, Switch* control);
    QCoro::Task<> save(QString key, bool value);

    ProviderContainer& m_container;
    AsyncView<Json>* m_body = nullptr;
    QSet<QString> m_saving;
};

} // namespace vorimo
