#pragma once

// A small reactive container of providers, single-threaded on the GUI thread.
//
// A provider describes how to build a value; the container holds the built values and the
// dependencies between them. Kinds:
//   Provider<T>           a value derived from what its builder watches
//   FutureProvider<T>     an AsyncValue<T> fed by a QCoro::Task<T>
//   NotifierProvider<N>   the state of a Notifier<S> subclass N, changed by N's own methods
//   Family<Arg, P>        one provider of kind P per argument
// Providers are global constants; their identity is the object (one per argument for a
// family). Builders must not capture state: they take what they need from the Ref and the
// family argument.
//
// Rules:
// - Dependents and listeners are told only when a value really changes (==; a type without ==,
//   or an object held by pointer, compares by identity). A selection is compared on its own.
// - Dependencies are recorded afresh on every build; a provider rebuilds only when something
//   its last build watched changed, or when it is invalidated.
// - A FutureProvider keeps its last value (or error) while it reloads (an invalidation, a
//   refresh, a change of what it watches through reloadOn, or a reload of such a provider
//   upstream). When an input it watches changes, what it held was built from something else: it
//   starts again from loading with nothing. A result that arrives after an invalidation, a
//   rebuild or a disposal is dropped. Failures are never retried by
//   themselves: they stay until an invalidation, a refresh or a new build.
// - An auto-dispose provider is dropped one event-loop turn after its last listener and
//   dependent left; a listener that comes back within that turn keeps it.
// - listen() hands (previous, next) on every later change and does not fire on registration.
// - No state change or invalidation while a provider builds: queue it with Ref::schedule.
// - Overrides replace a provider's builder for the whole container, given at construction.

#include "session/state/AsyncValue.h"
#include "session/state/ProviderInternals.h"
#include "session/state/Subscription.h"

#include <QCoroTask>
#include <QObject>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace vorimo {

template <class T> class Provider;
template <class T> class FutureProvider;
template <class N> class NotifierProvider;
template <class Arg, class P> class Family;
template <class S> class Notifier;

namespace detail {
template <class T> class PlainDef;
template <class T> class PlainElement;
template <class T> class FutureDef;
template <class T> class FutureElement;
template <class N> class NotifierDef;
template <class N> class NotifierElement;
template <class P, class = void> struct IsFamily : std::false_type {};
template <class P> struct IsFamily<P, std::void_t<typename P::IsFamily>> : std::true_type {};
} // namespace detail

// A builder's handle on the container. watch and select record a dependency of the build that
// got this Ref (for a FutureProvider also after an await, until the build is stale): use them in
// builders only; read does not record anything. Using a Ref after its provider was disposed
// throws std::logic_error.
class Ref final {
public:
    Ref() = default;

    template <class P> typename P::Value watch(const P& provider) const;
    // As watch, for a signal to load again rather than an input: its change is a reload of this
    // provider (and of what watches it), so a future keeps its value meanwhile.
    template <class P> typename P::Value reloadOn(const P& provider) const;
    // Depends only on selector(value): a change that leaves the selection equal is not seen.
    template <class P, class F> auto select(const P& provider, F selector) const;
    template <class P> typename P::Value read(const P& provider) const;
    template <class N> N& notifier(const NotifierProvider<N>& provider) const;
    template <class P> void invalidate(const P& providerOrFamily) const;
    // A listener kept until this provider rebuilds or is disposed.
    template <class P, class F> void listen(const P& provider, F listener) const;
    // Runs before the next rebuild or at disposal.
    void onDispose(std::function<void()> disposer) const;
    // Runs work on a later event-loop turn, after build returned, while still mounted.
    void schedule(std::function<void()> work) const;
    ProviderContainer& container() const;

private:
    friend class detail::Element;
    Ref(std::weak_ptr<detail::Element> element, std::uint64_t generation)
        : m_element(std::move(element))
        , m_generation(generation) {}
    std::shared_ptr<detail::Element> self() const;
    bool current(const detail::Element& self) const { return self.generation() == m_generation; }

    std::weak_ptr<detail::Element> m_element;
    std::uint64_t m_generation = 0;
};

// A replacement builder for one provider, given to the container at construction.
class Override final {
public:
    Override(std::shared_ptr<const detail::ProviderDef> original,
             std::shared_ptr<const detail::ProviderDef> replacement)
        : m_original(std::move(original))
        , m_replacement(std::move(replacement)) {}
    const detail::ProviderDef* original() const { return m_original.get(); }
    const std::shared_ptr<const detail::ProviderDef>& replacement() const { return m_replacement; }

private:
    std::shared_ptr<const detail::ProviderDef> m_original;
    std::shared_ptr<const detail::ProviderDef> m_replacement;
};

// A derived value. A builder that throws leaves the error, rethrown to every reader.
template <class T> class Provider final {
public:
    using Value = T;
    using Def = detail::PlainDef<T>;
    using ElementType = detail::PlainElement<T>;
    using Builder = std::function<T(Ref&)>;
    template <class Arg> using FamilyBuilder = std::function<T(Ref&, const Arg&)>;

    explicit Provider(Builder builder, Lifetime lifetime = Lifetime::KeepAlive);
    Override overrideWith(Builder builder) const;
    Override overrideWithValue(T value) const;
    const std::shared_ptr<const Def>& def() const { return m_def; }

private:
    template <class, class> friend class Family;
    explicit Provider(std::shared_ptr<const Def> def)
        : m_def(std::move(def)) {}
    template <class Arg>
    static std::shared_ptr<const Def> member(std::shared_ptr<const FamilyBuilder<Arg>> builder, Arg argument,
                                             Lifetime lifetime, const void* family);
    std::shared_ptr<const Def> m_def;
};

// An asynchronous value. The builder takes its Ref by value: it lives in the coroutine frame.
template <class T> class FutureProvider final {
public:
    static_assert(!std::is_void_v<T>, "a FutureProvider yields a value");
    using Value = AsyncValue<T>;
    using Def = detail::FutureDef<T>;
    using ElementType = detail::FutureElement<T>;
    using Builder = std::function<QCoro::Task<T>(Ref)>;
    template <class Arg> using FamilyBuilder = std::function<QCoro::Task<T>(Ref, Arg)>;

    explicit FutureProvider(Builder builder, Lifetime lifetime = Lifetime::KeepAlive);
    Override overrideWith(Builder builder) const;
    Override overrideWithValue(T value) const;
    const std::shared_ptr<const Def>& def() const { return m_def; }

private:
    template <class, class> friend class Family;
    explicit FutureProvider(std::shared_ptr<const Def> def)
        : m_def(std::move(def)) {}
    template <class Arg>
    static std::shared_ptr<const Def> member(std::shared_ptr<const FamilyBuilder<Arg>> builder, Arg argument,
                                             Lifetime lifetime, const void* family);
    std::shared_ptr<const Def> m_def;
};

// The base of a notifier: build() makes the first state (again when something it watched
// changed; the object stays the same), methods change it with setState.
template <class S> class Notifier {
public:
    using State = S;
    Notifier() = default;
    virtual ~Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    virtual S build() = 0;

protected:
    // The Ref of the latest build; read() and notifier() work from methods too.
    Ref ref() const { return m_ref; }
    // The current state; rethrows the failure of the last build.
    S state() const;
    // Replaces the state and tells watchers when it differs. Ignored once disposed.
    void setState(S next);
    bool mounted() const { return m_element != nullptr; }

private:
    template <class> friend class detail::NotifierElement;
    detail::ValueElement<S>* m_element = nullptr;
    Ref m_ref;
};

// The provider of a notifier N (a subclass of Notifier<S>); its value is the state S.
template <class N> class NotifierProvider final {
public:
    using Value = typename N::State;
    using Def = detail::NotifierDef<N>;
    using ElementType = detail::NotifierElement<N>;
    using Factory = std::function<std::unique_ptr<N>()>;

    explicit NotifierProvider(Lifetime lifetime = Lifetime::KeepAlive);
    NotifierProvider(Factory factory, Lifetime lifetime);
    // Tests put a subclass of N in its place.
    Override overrideWith(Factory factory) const;
    const std::shared_ptr<const Def>& def() const { return m_def; }

private:
    std::shared_ptr<const Def> m_def;
};

// One provider of kind P (Provider or FutureProvider) per argument; Arg needs operator<.
// The same argument yields the same provider while anything holds it.
template <class Arg, class P> class Family final {
public:
    using IsFamily = void;
    using Builder = typename P::template FamilyBuilder<Arg>;

    explicit Family(Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
        : m_builder(std::make_shared<const Builder>(std::move(builder)))
        , m_lifetime(lifetime) {}
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    P operator()(const Arg& argument) const;

private:
    std::shared_ptr<const Builder> m_builder;
    Lifetime m_lifetime;
    mutable std::map<Arg, std::weak_ptr<const typename P::Def>> m_members;
};

class ProviderContainer final {
public:
    explicit ProviderContainer(std::vector<Override> overrides = {});
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    // The current value, built first if needed; rethrows a failed build (AsyncValue for futures).
    template <class P> typename P::Value read(const P& provider);
    template <class N> N& notifier(const NotifierProvider<N>& provider);
    // listener(previous, next) on every later change; keeps the provider alive while open.
    template <class P, class F> [[nodiscard]] Subscription listen(const P& provider, F listener);
    // listener(previous, next) of selector(value), only when the selection changes.
    template <class P, class S, class F>
    [[nodiscard]] Subscription listen(const P& provider, S selector, F listener);
    // Marks the value out of date: rebuilt at once when listened to, else at the next read. A
    // family is invalidated for every argument.
    template <class P> void invalidate(const P& providerOrFamily);
    // Invalidates and reads again (for a future: the reload started, with the last value kept).
    template <class P> typename P::Value refresh(const P& provider);
    // The next settled result of a future: its value, or its error thrown. Keeps the provider
    // alive while waiting; never completes when the container ends first.
    template <class T> QCoro::Task<T> future(FutureProvider<T> provider);
    // Whether the provider currently holds a built value in this container.
    template <class P> bool exists(const P& provider) const;

private:
    friend class detail::Element;
    friend class Ref;
    template <class T> friend class detail::ValueElement;

    template <class P> std::shared_ptr<typename P::ElementType> mount(const P& provider);
    void invalidateKey(const detail::ProviderDef* key);
    void invalidateFamily(const void* family);
    void ensureIdle(const char* what) const;
    void enqueue(std::weak_ptr<detail::Element> element);
    void notifyLater(std::function<void()> notification);
    void post(std::function<void()> work);
    void flush();
    void disposeElement(detail::Element& element);

    // Keeps the original too: a family member is identified by its object.
    std::unordered_map<const detail::ProviderDef*, Override> m_overrides;
    std::unordered_map<const detail::ProviderDef*, std::shared_ptr<detail::Element>> m_elements;
    std::deque<std::weak_ptr<detail::Element>> m_stale;
    std::deque<std::function<void()>> m_notifications;
    std::unique_ptr<QObject> m_context; // owns queued work; dropping it cancels that work
    std::uint64_t m_mountCount = 0;
    int m_buildDepth = 0;
    bool m_flushing = false;
    bool m_closing = false;
};

} // namespace vorimo

#include "session/state/ProviderContainerImpl.h"
