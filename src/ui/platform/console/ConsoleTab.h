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

    // The column a tab lays its content in, `spacing` apart.
    static ScrollColumn* column(int spacing);

private:
    static QWidget* spinner();
};

} // namespace vorimo
