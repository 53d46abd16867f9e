#pragma once

// The dependency graph behind ProviderContainer. Nothing outside src/core/state uses these
// types directly; include "session/state/ProviderContainer.h".

#include "session/state/Subscription.h"
#include "session/state/ValueEquality.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vorimo {

// How long a provider's value lives once built.
enum class Lifetime {
    KeepAlive,   // as long as the container
    AutoDispose, // dropped one event-loop turn after its last listener and dependent left
};

namespace detail {

// The identity of a provider: one object per provider (per argument for a family). The typed
// part (the builder) lives in the subclasses of each provider kind.
class ProviderDef {
public:
    ProviderDef(Lifetime lifetime, const void* family)
        : m_lifetime(lifetime)
        , m_family(family) {}
    virtual ~ProviderDef() = default;
    ProviderDef(const ProviderDef&) = delete;
    ProviderDef& operator=(const ProviderDef&) = delete;

    Lifetime lifetime() const { return m_lifetime; }
    const void* family() const { return m_family; }

private:
    Lifetime m_lifetime;
    const void* m_family;
};

// Reports an exception thrown by a listener, a disposer or scheduled work: nobody can catch it.
void reportCallbackFailure(const char* where, std::exception_ptr error) noexcept;

// One provider's state in one container: its value, what its last build watched, who watches
// it, and its listeners. Values are brought up to date lazily: a change marks direct dependents
// Dirty and theirs Check; an element is rebuilt only when read or listened to, and a Check
// element only when one of its dependencies really changed.
class Element : public std::enable_shared_from_this<Element> {
public:
    Element(ProviderContainer& container, std::shared_ptr<const ProviderDef> key);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    ProviderContainer& container() const { return *m_container; }
    const ProviderDef& key() const { return *m_key; }
    std::uint64_t generation() const { return m_generation; }
    std::uint64_t mountOrder() const { return m_mountOrder; }
    bool mounted() const { return m_mounted; }
    bool building() const { return m_building; }

    void mount(std::uint64_t order);
    // Rebuilds when invalidated or when a dependency's change reached this element.
    void ensureFresh();
    // The value is out of date: results of the running build are dropped from now on. A new input
    // (a watched value changed) makes what was built before belong to something else; without
    // one it is a reload of the same thing (an invalidation).
    void markDirty(bool newInput = false);
    // Records that the current build depends on target; a gate, when given, decides whether a
    // change of target reaches this element (selections). A reload edge makes a change of target
    // a reload of this element, never a new input.
    void addDependency(std::shared_ptr<Element> target, std::function<bool()> gate, bool reload = false);
    void addDisposer(std::function<void()> disposer);
    void keepSubscription(Subscription subscription);
    // Runs work on a later event-loop turn, while this element is still mounted.
    void schedule(std::function<void()> work);
    Ref ref();

    virtual void removeListener(std::uint64_t id) = 0;
    void scheduleDisposeIfUnused();
    // Ends this element: disposers run, dependencies are released, pending results dropped.
    void dispose();

protected:
    virtual void performBuild() = 0;
    virtual void disposed() {}
    // Whether the build under way (or the last one) came of a new input rather than a reload.
    bool builtForNewInput() const { return m_builtForNewInput; }
    // After the value changed: marks the dependents it reaches and queues the notification. The
    // change is a new input for them when it came of one here, or of a state set from outside.
    void propagateChange(bool newInput);
    void notifyLater(std::function<void()> notification);
    void requestFlush();
    int m_listenerCount = 0;

private:
    enum class Status { Clean, Check, Dirty };
    struct Dependency {
        std::shared_ptr<Element> target;
        std::function<bool()> gate;
        bool reload = false;
    };
    enum class Reach { None, Reload, NewInput };

    void rebuild();
    void markCheck();
    Reach reachedBy(const Element* dependency, bool newInput) const;
    void releaseBuild();
    bool unused() const { return m_listenerCount == 0 && m_dependents.empty(); }

    ProviderContainer* m_container;
    std::shared_ptr<const ProviderDef> m_key;
    std::vector<Dependency> m_dependencies;
    std::vector<Element*> m_dependents; // one entry per edge; they unregister before they go
    std::vector<std::function<void()>> m_disposers;
    std::vector<Subscription> m_subscriptions;
    Status m_status = Status::Clean;
    std::uint64_t m_generation = 0;
    std::uint64_t m_mountOrder = 0;
    bool m_mounted = false;
    bool m_building = false;
    bool m_disposeQueued = false;
    bool m_newInput = false;         // a dirty mark of this round came of a new input
    bool m_builtForNewInput = false; // ... and the build that followed took it
};

// An element holding a value of T, or the exception its last build threw.
template <class T> class ValueElement : public Element {
public:
    using Listener = std::function<void(const T& previous, const T& next)>;
    using Element::Element;

    bool hasValue() const { return m_value.has_value() && !m_error; }
    const T& value() const { return *m_value; }
    // The value, or the build's exception rethrown.
    T get() const {
        if (m_error)
            std::rethrow_exception(m_error);
        if (!m_value)
            throw std::logic_error("provider read before its first build finished");
        return *m_value;
    }

    std::uint64_t addListener(Listener listener) {
        const auto id = ++m_lastListenerId;
        m_listeners.push_back({id, std::move(listener)});
        ++m_listenerCount;
        return id;
    }
    void removeListener(std::uint64_t id) override {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
            if (it->id == id) {
                m_listeners.erase(it);
                --m_listenerCount;
                scheduleDisposeIfUnused();
                return;
            }
        }
    }

    // A new state from outside any build (a notifier's setState).
    void setState(T next) {
        if (!mounted())
            return;
        if (building())
            throw std::logic_error("a notifier cannot set its state while it builds; use Ref::schedule");
        ensureContainerIdle();
        replaceValue(std::move(next), true);
    }

protected:
    void performBuild() final {
        auto previous = m_value;
        const auto previousError = m_error;
        buildValue();
        if (!sameAs(previous, previousError))
            announce(previous, builtForNewInput());
    }
    // Sets m_value or m_error.
    virtual void buildValue() = 0;

    void replaceValue(T next, bool newInput) {
        if (!m_error && m_value && sameValue(*m_value, next))
            return;
        auto previous = std::exchange(m_value, std::optional<T>(std::move(next)));
        m_error = nullptr;
        announce(previous, newInput);
    }

    std::optional<T> m_value;
    std::exception_ptr m_error;

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };

    void ensureContainerIdle() const;

    bool sameAs(const std::optional<T>& value, const std::exception_ptr& error) const {
        if (error || m_error)
            return error == m_error;
        if (!value || !m_value)
            return !value && !m_value;
        return sameValue(*value, *m_value);
    }

    // Listeners hear of changes between two values; a failed build reaches dependents only.
    void announce(const std::optional<T>& previous, bool newInput) {
        propagateChange(newInput);
        if (previous && m_value && !m_error && !m_listeners.empty()) {
            std::vector<std::uint64_t> ids;
            ids.reserve(m_listeners.size());
            for (const auto& entry : m_listeners)
                ids.push_back(entry.id);
            std::weak_ptr<Element> weak = weak_from_this();
            notifyLater([weak, ids = std::move(ids), before = *previous, after = *m_value] {
                for (const auto id : ids) {
                    auto self = std::static_pointer_cast<ValueElement>(weak.lock());
                    if (!self)
                        return;
                    if (Listener listener = self->listenerFor(id)) {
                        try {
                            listener(before, after);
                        } catch (...) {
                            reportCallbackFailure("provider listener", std::current_exception());
                        }
                    }
                }
            });
        }
        requestFlush();
    }

    Listener listenerFor(std::uint64_t id) const {
        for (const auto& entry : m_listeners)
            if (entry.id == id)
                return entry.listener;
        return {};
    }

    std::vector<Entry> m_listeners;
    std::uint64_t m_lastListenerId = 0;
};

} // namespace detail
} // namespace vorimo
