#pragma once

#include "session/state/ProviderContainer.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vorimo {

class AppFrame;
class RootView;

// What start-up leaves running: the one container of the run, the window and the root view.
// Destroyed in reverse order (the root view and window before the container).
struct StartedVorimo {
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<AppFrame> window;
    std::unique_ptr<RootView> root;

    StartedVorimo() = default;
    StartedVorimo(StartedVorimo&&) = default;
    StartedVorimo& operator=(StartedVorimo&&) = default;
    ~StartedVorimo();
};

// The start-up steps on a running application, in order: the en-US locale; the preference store
// at preferencesPath (opened); ErrorReporter::install(); the container with that store as its
// only override; the window "Vorimo: Group Savings", an AppFrame, with the root view (not yet
// shown). Each
// step's name is appended to steps when given.
StartedVorimo startVorimo(const QString& preferencesPath, QStringList* steps = nullptr);

// The program: the application object, then startVorimo with the user's preference store, then
// the window until the application quits. Returns the exit status.
int runVorimo(int argc, char** argv);

} // namespace vorimo
