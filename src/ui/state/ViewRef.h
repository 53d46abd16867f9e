#pragma once

#include "session/state/ProviderContainer.h"

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

namespace vorimo {

// A view's handle on the provider container. It is a child of the view it serves: every watch
// and listen it holds closes when that view goes, so no callback reaches a view that is gone.
// The container must outlive the view.
class ViewRef final : public QObject {
    Q_OBJECT

public:
    ViewRef(ProviderContainer& container, QObject* owner);
    ~ViewRef() override;

    ProviderContainer& container() const { return *m_container; }

    // Calls apply(value) now and again with each later change of the value, for as long as
    // the view lives: the view updates itself from it.
    template <class P, class F> void watch(const P& provider, F apply);
    // The current value, once: later changes do not reach the view.
    template <class P> typename P::Value read(const P& provider) const { return m_container->read(provider); }
    // listener(previous, next) on every later change; not called for the value of now.
    template <class P, class F> void listen(const P& provider, F listener);
    template <class N> N& notifier(const NotifierProvider<N>& provider) const {
        return m_container->notifier(provider);
    }
    template <class P> void invalidate(const P& providerOrFamily) const {
        m_container->invalidate(providerOrFamily);
    }
    template <class P> typename P::Value refresh(const P& provider) const {
        return m_container->refresh(provider);
    }

    // Drops every watch and listen now, as the view's end would.
    void close();

private:
    ProviderContainer* m_container;
    std::vector<Subscription> m_subscriptions;
};

template <class P, class F> void ViewRef::watch(const P& provider, F apply) {
    using Value = typename P::Value;
    auto shared = std::make_shared<F>(std::move(apply));
    m_subscriptions.push_back(
        m_container->listen(provider, [shared](const Value&, const Value& next) { (*shared)(next); }));
    (*shared)(m_container->read(provider));
}

template <class P, class F> void ViewRef::listen(const P& provider, F listener) {
    m_subscriptions.push_back(m_container->listen(provider, std::move(listener)));
}

} // namespace vorimo
