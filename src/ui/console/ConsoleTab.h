#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/blocks/AsyncView.h"

#include <QVBoxLayout>

namespace vorimo {

class ScrollColumn;

// What the console's tabs share: the tab is the view of one provider, with a centred spinner
// while it first loads, and its content a scrolling column.
struct ConsoleTab {
    // Makes the view of `provider`, as `build` lays it out, the whole of `tab`.
    template <class T>
    static AsyncView<T>* fill(QWidget* tab, ProviderContainer& container, const FutureProvider<T>& provider,
                              typename AsyncView<T>::DataBuilder build) {
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* body = new AsyncView<T>(container, provider, std::move(build), spinner(), tab);
        layout->addWidget(body);
        return body;
    }

    // A pull (and "Try again") invalidates `provider` and ends at once: the spinner does not wait
    // for the server, and the loaded value stays on screen until the new one lands.
    template <class T>
    static void invalidateOnRefresh(AsyncView<T>* body, ProviderContainer& container,
                                    const FutureProvider<T>& provider) {
        body->setOnRefresh([container = &container, provider] { return invalidate(container, provider); });
    }

    // The column a tab lays its content in, `spacing` apart.
    static ScrollColumn* column(int spacing);

private:
    static QWidget* spinner();
    template <class T>
    static QCoro::Task<void> invalidate(ProviderContainer* container, FutureProvider<T> provider) {
        container->invalidate(provider);
        co_return;
    }
};

} // namespace vorimo
