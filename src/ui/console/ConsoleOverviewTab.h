#pragma once

#include "data/util/Json.h"
#include "session/state/ProviderContainer.h"

#include <QWidget>

namespace vorimo {

template <class T> class AsyncView;
class ConsoleFigureTile;

// The console's first tab: the platform's figures (groups, users, members and giving, in KES) as
// four tiles, four to a row only when the window is wider than 600, and the largest groups when
// the server names any. Pulling down or "Try again" loads the figures again.
class ConsoleOverviewTab final : public QWidget {
    Q_OBJECT

public:
    explicit ConsoleOverviewTab(ProviderContainer& container, QWidget* parent = nullptr);

    static int columnsFor(int windowWidth) { return windowWidth > 600 ? 4 : 2; }

    AsyncView<Json>* body() const { return m_body; }

private:
    QWidget* build(const Json& stats);

    AsyncView<Json>* m_body = nullptr;
};

} // namespace vorimo
