#pragma once

#include "data/models/MySummary.h"
#include "session/state/ProviderContainer.h"
#include "ui/blocks/AsyncView.h"

#include <QWidget>

namespace vorimo {

class MyHomeBody;
class Router;

// The home tab of a signed-in user who is not an officer: the member's own summary as it loads
// (the shared list placeholder first), kept on screen while it reloads, the error view with a
// retry when a load fails.
class MyHomeScreen final : public QWidget {
    Q_OBJECT

public:
    MyHomeScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    AsyncView<MySummary>* view() const { return m_view; }
    // The page shown now; null while loading or failed.
    MyHomeBody* body() const;

private:
    AsyncView<MySummary>* m_view = nullptr;
};

} // namespace vorimo
