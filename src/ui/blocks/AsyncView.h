#pragma once

#include "session/state/AsyncValue.h"
#include "session/state/ProviderContainer.h"
#include "ui/blocks/AsyncViewBase.h"
#include "ui/state/ViewRef.h"

#include <functional>
#include <optional>

namespace vorimo {

// The body of a page that shows an asynchronous value:
// - loading with nothing earlier: the placeholder (a ListSkeleton unless another is given);
// - loading again: what was shown stays, data or error;
// - an error (even with earlier data): ErrorState with the described error and "Try again";
// - data: the view `data` builds, inside pull-to-refresh (see AsyncViewBase).
// `data` should build a scrollable view for the pull to work. Bound to a provider, the view
// watches it through its own reference and by default refreshes it and waits for its result.
template <class T> class AsyncView final : public AsyncViewBase {
public:
    using DataBuilder = std::function<QWidget*(const T&)>;

    explicit AsyncView(DataBuilder data, Refresh onRefresh = {}, QWidget* loading = nullptr,
                       QWidget* parent = nullptr)
        : AsyncViewBase(parent)
        , m_data(std::move(data)) {
        setOnRefresh(std::move(onRefresh));
        if (loading)
            setLoading(loading);
    }

    AsyncView(ProviderContainer& container, FutureProvider<T> provider, DataBuilder data,
              QWidget* loading = nullptr, QWidget* parent = nullptr)
        : AsyncView(std::move(data), refresher(container, provider), loading, parent) {
        m_ref = new ViewRef(container, this);
        m_ref->watch(provider, [this](const AsyncValue<T>& value) { setValue(value); });
    }

    // Null unless bound to a provider.
    ViewRef* ref() const { return m_ref; }
    // Told each time a loaded value lands, whether or not it builds the view again (the same
    // data again builds nothing): what waited for a reload (a decision that landed) ends here.
    void setOnLanded(std::function<void()> landed) { m_landed = std::move(landed); }

    void setValue(const AsyncValue<T>& value) {
        if (value.isLoading() && !value.hasValue() && !value.hasError()) {
            m_shownError = nullptr;
            m_shownData.reset();
            showPlaceholder();
            return;
        }
        if (value.hasError()) {
            m_shownData.reset();
            if (showing() == Showing::Error && m_shownError == value.error())
                return;
            m_shownError = value.error();
            showError(value.error());
            return;
        }
        const T& data = *value.valueOrNull();
        m_shownError = nullptr;
        if (showing() == Showing::Data) {
            // A reload keeps the data on screen; the same data again changes nothing.
            if (value.isLoading())
                return;
            if (m_shownData && detail::sameValue(*m_shownData, data)) {
                tellLanded();
                return;
            }
        }
        if constexpr (detail::isComparable<T>)
            m_shownData = data;
        // The swap begins before the view is built: building it may take over widgets of the one shown.
        showData([this, &data] { return m_data(data); });
        if (!value.isLoading())
            tellLanded();
    }

private:
    // Refreshes the provider and waits for its next result; a failure ends the wait.
    static Refresh refresher(ProviderContainer& container, FutureProvider<T> provider) {
        return [container = &container, provider] { return refreshAndWait(container, provider); };
    }
    static QCoro::Task<void> refreshAndWait(ProviderContainer* container, FutureProvider<T> provider) {
        container->refresh(provider);
        QCoro::Task<T> next = container->future(provider);
        co_await std::move(next);
    }

    void tellLanded() {
        if (m_landed)
            m_landed();
    }

    DataBuilder m_data;
    std::function<void()> m_landed;
    ViewRef* m_ref = nullptr;
    std::exception_ptr m_shownError;
    std::optional<T> m_shownData;
};

} // namespace vorimo
