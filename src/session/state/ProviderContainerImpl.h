/*
 * Builds provider values on demand, caches them per container and rebuilds them when something
 * they watched has changed. A provider handle carries a def whose address is the key; mount finds
 * or creates the element for that key, ensureFresh runs its buildValue when needed, and get
 * returns the value or rethrows the stored failure. During a build the Ref methods record edges
 * between elements, which later decide who is rebuilt. Callers must run ensureFresh between mount
 * and any use of the value. Asynchronous builds store a loading value first and come back through
 * settle, where the generation number tells a current result from an old one.
 */
#pragma once

// Template definitions of ProviderContainer.h; included at its end only.

#include "session/state/ProviderContainer.h"

#include <coroutine>

namespace vorimo {
namespace detail {

// Defined here because calling into the container needs its complete type. setState runs this
// before replaceValue, so an exception from it leaves the old state in place.
template <class T> void ValueElement<T>::ensureContainerIdle() const {
    container().ensureIdle("a state change");
}

// ---- Provider<T>

template <class T> class PlainDef final : public ProviderDef {
public:
    // family is null for a provider made on its own and the address of the Family for a member.
    PlainDef(typename Provider<T>::Builder builder, Lifetime lifetime, const void* family)
        : ProviderDef(lifetime, family)
        , build(std::move(builder)) {}
    const typename Provider<T>::Builder build;
};

template <class T> class PlainElement final : public ValueElement<T> {
public:
    // key is what the container files the element under, source is where the builder comes from.
    // They are the same def unless an override supplied another source.
    PlainElement(ProviderContainer& container, std::shared_ptr<const ProviderDef> key,
                 std::shared_ptr<const PlainDef<T>> source)
        : ValueElement<T>(container, std::move(key))
        , m_source(std::move(source)) {}

private:
    void buildValue() override {
        // A named object, because the builder takes Ref& and a temporary would not bind to it.
        Ref ref = this->ref();
        try {
            this->m_value.emplace(m_source->build(ref));
            this->m_error = nullptr;
        } catch (...) {
            // The builder runs before emplace touches the old value, so after a throw that value
            // is still there and has to be dropped.
            this->m_value.reset();
            // Kept for get to rethrow to readers. sameAs compares exception pointers, so a rebuild
            // that fails with a newly thrown exception counts as a change.
            this->m_error = std::current_exception();
        }
    }
    std::shared_ptr<const PlainDef<T>> m_source;
};

// ---- FutureProvider<T>

template <class T> class FutureDef final : public ProviderDef {
public:
    FutureDef(typename FutureProvider<T>::Builder builder, Lifetime lifetime, const void* family)
        : ProviderDef(lifetime, family)
        , build(std::move(builder)) {}
    // Takes its Ref by value, unlike the builder of PlainDef, so a coroutine keeps it in its own
    // frame across suspensions.
    const typename FutureProvider<T>::Builder build;
};

// Declared ahead: buildValue calls it, while its body needs the complete FutureElement.
template <class T>
QCoro::Task<> driveFuture(std::weak_ptr<Element> element, std::uint64_t generation, QCoro::Task<T> task);

// A failed task becomes a failure value in m_value, and m_error stays null. get therefore returns
// the failure as an AsyncValue instead of throwing it.
template <class T> class FutureElement final : public ValueElement<AsyncValue<T>> {
public:
    FutureElement(ProviderContainer& container, std::shared_ptr<const ProviderDef> key,
                  std::shared_ptr<const FutureDef<T>> source)
        : ValueElement<AsyncValue<T>>(container, std::move(key))
        , m_source(std::move(source)) {}

    // The end of the task started by the build of that generation.
    void settle(std::uint64_t generation, std::optional<T> value, std::exception_ptr error) {
        // For example, a task started by generation 3 that ends when the element is at 4 changes
        // nothing.
        if (!this->mounted() || generation != this->generation())
            return; // stale: invalidated, rebuilt or disposed meanwhile
        // Data from before the failure travels along inside the failure value; after a first load
        // that fails there is none.
        std::optional<T> previous;
        if (this->m_value && this->m_value->valueOrNull())
            previous = *this->m_value->valueOrNull();
        auto next = value ? AsyncValue<T>::data(std::move(*value))
                          : AsyncValue<T>::failure(std::move(error), std::move(previous));
        // Inside the build only the slot is filled, because performBuild compares and announces
        // afterwards. With no earlier value and a task that yields 7 at once, the slot goes from
        // loading to 7 and one change is announced, from nothing to 7. A later end has no
        // performBuild behind it, so replaceValue must announce.
        if (m_inBuild)
            this->m_value.emplace(std::move(next)); // finished without suspending
        else
            this->replaceValue(std::move(next), this->builtForNewInput());
    }

private:
    void buildValue() override {
        // A reload keeps what was there; what was built from another input is not this value.
        const bool keep = this->m_value && !this->builtForNewInput();
        // After data 5, an invalidation gives a loading value made from that 5, while a changed
        // input gives an empty one. The argument is complete before emplace destroys the old value
        // it reads.
        this->m_value.emplace(keep ? this->m_value->asLoading() : AsyncValue<T>());
        this->m_error = nullptr;
        // Taken before the builder runs: if the generation moves on meanwhile, settle drops this
        // result.
        const auto generation = this->generation();
        // Must be set before the task starts, since QCoro tasks run eagerly and may reach settle
        // before driveFuture returns.
        m_inBuild = true;
        try {
            auto task = m_source->build(this->ref());
            // The driver holds the element weakly, so a long task does not keep a dropped element
            // alive.
            auto driver = driveFuture<T>(this->weak_from_this(), generation, std::move(task));
            Q_UNUSED(driver) // runs on by itself; its frame goes when it ends
        } catch (...) {
            // A builder that throws before returning a task ends as a failure value too, just like
            // a task that fails later.
            settle(generation, std::nullopt, std::current_exception());
        }
        m_inBuild = false;
    }

    std::shared_ptr<const FutureDef<T>> m_source;
    bool m_inBuild = false;
};

// The task is a by-value parameter, so it lives in this coroutine's frame until the await is over.
template <class T>
QCoro::Task<> driveFuture(std::weak_ptr<Element> element, std::uint64_t generation, QCoro::Task<T> task) {
    // One of value and error is filled by the await; settle treats a missing value as failure.
    std::optional<T> value;
    std::exception_ptr error;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    // Nobody awaits this task: what fails while handing the result on is reported here.
    try {
        // The lock keeps the element alive through settle. The cast holds because buildValue of
        // FutureElement<T> passes a pointer to itself.
        if (auto self = element.lock())
            static_cast<FutureElement<T>&>(*self).settle(generation, std::move(value), std::move(error));
    } catch (...) {
        reportCallbackFailure("provider update", std::current_exception());
    }
}

// Finishes without suspending, so settle runs inside the build and an overridden FutureProvider
// holds its data at once, with no loading value announced.
template <class T> QCoro::Task<T> readyTask(T value) {
    co_return value;
}

// ---- NotifierProvider<N>

template <class N> class NotifierDef final : public ProviderDef {
public:
    NotifierDef(typename NotifierProvider<N>::Factory factory, Lifetime lifetime)
        : ProviderDef(lifetime, nullptr)
        , make(std::move(factory)) {}
    const typename NotifierProvider<N>::Factory make;
};

// Owns one notifier and reruns build() on that same object, so the notifier's own fields survive a
// rebuild; only the state is replaced.
template <class N> class NotifierElement final : public ValueElement<typename N::State> {
public:
    NotifierElement(ProviderContainer& container, std::shared_ptr<const ProviderDef> key,
                    std::shared_ptr<const NotifierDef<N>> source)
        : ValueElement<typename N::State>(container, std::move(key))
        , m_source(std::move(source)) {}

    // Needs an earlier ensureFresh: only after a build does a missing notifier mean that m_error
    // is set. A notifier whose build() threw is still returned, so it can be used to set a new
    // state.
    N& notifier() {
        if (!m_notifier)
            std::rethrow_exception(this->m_error); // the factory failed
        return *m_notifier;
    }

private:
    void buildValue() override {
        try {
            // Made once per element; if the factory failed, the next build tries again.
            if (!m_notifier) {
                m_notifier = m_source->make();
                if (!m_notifier)
                    throw std::logic_error("a notifier factory returned nothing");
                // Set before build() so that state() works inside it. In a rebuild it returns the
                // previous state, as m_value is replaced only after build() returns; in the first
                // build get throws, as there is none yet.
                m_notifier->m_element = this;
            }
            // Renewed for each build, because watch records edges only through a Ref that is still
            // current.
            m_notifier->m_ref = this->ref();
            this->m_value.emplace(m_notifier->build());
            this->m_error = nullptr;
        } catch (...) {
            this->m_value.reset();
            this->m_error = std::current_exception();
        }
    }
    // From here on the notifier's setState does nothing and state() throws, even if someone still
    // holds the element.
    void disposed() override {
        if (m_notifier)
            m_notifier->m_element = nullptr;
    }

    std::shared_ptr<const NotifierDef<N>> m_source;
    std::unique_ptr<N> m_notifier;
};

} // namespace detail

// ---- provider kinds

template <class T>
Provider<T>::Provider(Builder builder, Lifetime lifetime)
    : m_def(std::make_shared<const Def>(std::move(builder), lifetime, nullptr)) {}

// The original def stays the key and the new one only supplies the builder, so existing handles
// reach the override unchanged. Lifetime and family are carried over.
template <class T> Override Provider<T>::overrideWith(Builder builder) const {
    return Override(m_def,
                    std::make_shared<const Def>(std::move(builder), m_def->lifetime(), m_def->family()));
}

template <class T> Override Provider<T>::overrideWithValue(T value) const {
    // The value is copied out of the lambda on each build. It watches nothing, so no other
    // provider can trigger a rebuild.
    return overrideWith([value = std::move(value)](Ref&) { return value; });
}

template <class T>
template <class Arg>
std::shared_ptr<const typename Provider<T>::Def>
Provider<T>::member(std::shared_ptr<const FamilyBuilder<Arg>> builder, Arg argument, Lifetime lifetime,
                    const void* family) {
    // Binds a copy of the argument to the builder shared by the whole family, giving a def that
    // builds like that of a single provider.
    return std::make_shared<const Def>([builder = std::move(builder), argument = std::move(argument)](
                                           Ref& ref) { return (*builder)(ref, argument); },
                                       lifetime, family);
}

template <class T>
FutureProvider<T>::FutureProvider(Builder builder, Lifetime lifetime)
    : m_def(std::make_shared<const Def>(std::move(builder), lifetime, nullptr)) {}

template <class T> Override FutureProvider<T>::overrideWith(Builder builder) const {
    return Override(m_def,
                    std::make_shared<const Def>(std::move(builder), m_def->lifetime(), m_def->family()));
}

template <class T> Override FutureProvider<T>::overrideWithValue(T value) const {
    return overrideWith([value = std::move(value)](Ref) { return detail::readyTask<T>(value); });
}

template <class T>
template <class Arg>
std::shared_ptr<const typename FutureProvider<T>::Def>
FutureProvider<T>::member(std::shared_ptr<const FamilyBuilder<Arg>> builder, Arg argument, Lifetime lifetime,
                          const void* family) {
    // The argument is passed by value, so the coroutine keeps its own copy.
    return std::make_shared<const Def>([builder = std::move(builder), argument = std::move(argument)](
                                           Ref ref) { return (*builder)(std::move(ref), argument); },
                                       lifetime, family);
}

template <class N>
NotifierProvider<N>::NotifierProvider(Lifetime lifetime)
    : NotifierProvider([] { return std::make_unique<N>(); }, lifetime) {}

template <class N>
NotifierProvider<N>::NotifierProvider(Factory factory, Lifetime lifetime)
    : m_def(std::make_shared<const Def>(std::move(factory), lifetime)) {}

template <class N> Override NotifierProvider<N>::overrideWith(Factory factory) const {
    return Override(m_def, std::make_shared<const Def>(std::move(factory), m_def->lifetime()));
}

template <class S> S Notifier<S>::state() const {
    if (!m_element)
        throw std::logic_error("notifier state used before its build or after disposal");
    return m_element->get();
}

// Ignored before the first build and after disposal, where state() throws. During a build the
// element throws, and a next equal to the current state is dropped without notifying.
template <class S> void Notifier<S>::setState(S next) {
    if (m_element)
        m_element->setState(std::move(next));
}

// Equal arguments give the same def, and so the same element, for as long as something holds that
// def. The map holds defs weakly; once the last holder is gone, the same argument gets a new def
// and a new key.
template <class Arg, class P> P Family<Arg, P>::operator()(const Arg& argument) const {
    auto it = m_members.find(argument);
    if (it != m_members.end()) {
        if (auto def = it->second.lock())
            return P(std::move(def));
    }
    // Expired entries are swept only on a miss. This may invalidate the iterator above, which is
    // not used again.
    std::erase_if(m_members, [](const auto& entry) { return entry.second.expired(); });
    // The family's address marks its members; invalidate passes the same address to find them.
    auto def = P::template member<Arg>(m_builder, argument, m_lifetime, this);
    m_members.insert_or_assign(argument, def);
    return P(std::move(def));
}

// ---- Ref

template <class P> typename P::Value Ref::watch(const P& provider) const {
    auto me = self();
    // The target is brought up to date before the edge exists. Otherwise the change announced by
    // its build would mark this element out of date in the middle of its own build.
    auto target = me->container().mount(provider);
    target->ensureFresh();
    // A Ref kept beyond its build still reads but adds no edge. The edge is added before get,
    // which may throw, so a failed target still triggers a rebuild once it recovers.
    if (current(*me))
        me->addDependency(target, nullptr);
    return target->get();
}

template <class P> typename P::Value Ref::reloadOn(const P& provider) const {
    auto me = self();
    auto target = me->container().mount(provider);
    target->ensureFresh();
    // The last argument makes it a reload edge: a FutureProvider built this way keeps its old data
    // while loading, where a watch would clear it.
    if (current(*me))
        me->addDependency(target, nullptr, true);
    return target->get();
}

template <class P, class F> auto Ref::select(const P& provider, F selector) const {
    using Value = typename P::Value;
    using Selected = std::decay_t<std::invoke_result_t<F&, const Value&>>;
    static_assert(detail::isComparable<Selected>, "a selection must be comparable with ==");
    auto me = self();
    auto target = me->container().mount(provider);
    target->ensureFresh();
    // Without a value there is no selection to compare with, so the edge gets no gate and any
    // change of the target gets through.
    if (!target->hasValue()) {
        if (current(*me))
            me->addDependency(target, nullptr);
        return Selected(selector(target->get())); // rethrows the failure
    }
    Selected selected = selector(target->value());
    if (current(*me)) {
        std::weak_ptr<typename P::ElementType> weak = target;
        // True lets the change through. With a selector returning a list's size, going from two
        // items to two others gives 2 == 2 and no rebuild, while a third item gives 3 and a
        // rebuild. A target that is gone or failed always gets through.
        me->addDependency(target, [weak, selector, selected]() mutable {
            auto element = weak.lock();
            if (!element || !element->hasValue())
                return true;
            return !detail::sameValue(Selected(selector(element->value())), selected);
        });
    }
    return selected;
}

// Adds no edge: later changes of the target do not rebuild this element.
template <class P> typename P::Value Ref::read(const P& provider) const {
    auto me = self();
    auto target = me->container().mount(provider);
    target->ensureFresh();
    return target->get();
}

template <class N> N& Ref::notifier(const NotifierProvider<N>& provider) const {
    auto me = self();
    auto target = me->container().mount(provider);
    target->ensureFresh();
    return target->notifier();
}

template <class P> void Ref::invalidate(const P& providerOrFamily) const {
    self()->container().invalidate(providerOrFamily);
}

// The element keeps the subscription, so the caller has nothing to close. With a Ref that is no
// longer current the call does nothing.
template <class P, class F> void Ref::listen(const P& provider, F listener) const {
    auto me = self();
    if (current(*me))
        me->keepSubscription(me->container().listen(provider, std::move(listener)));
}

// ---- ProviderContainer

template <class P> std::shared_ptr<typename P::ElementType> ProviderContainer::mount(const P& provider) {
    using ElementType = typename P::ElementType;
    using Def = typename P::Def;
    // The element shares ownership of this def, so its address cannot be reused while the entry
    // exists.
    const detail::ProviderDef* key = provider.def().get();
    // A mounted element wins, so an override is looked up only when the element is created. The
    // cast holds because each kind of def is paired with one element type.
    if (auto it = m_elements.find(key); it != m_elements.end())
        return std::static_pointer_cast<ElementType>(it->second);
    std::shared_ptr<const Def> source = provider.def();
    if (auto it = m_overrides.find(key); it != m_overrides.end())
        source = std::static_pointer_cast<const Def>(it->second.replacement());
    auto element = std::make_shared<ElementType>(*this, provider.def(), std::move(source));
    m_elements.emplace(key, element);
    element->mount(++m_mountCount);
    return element;
}

template <class P> typename P::Value ProviderContainer::read(const P& provider) {
    // Holding the shared pointer keeps the element alive across flush, even if it is dropped from
    // the container there.
    auto element = mount(provider);
    element->ensureFresh();
    flush();
    return element->get();
}

template <class N> N& ProviderContainer::notifier(const NotifierProvider<N>& provider) {
    auto element = mount(provider);
    element->ensureFresh();
    flush();
    return element->notifier();
}

template <class P, class F> Subscription ProviderContainer::listen(const P& provider, F listener) {
    auto element = mount(provider);
    element->ensureFresh();
    // Added after ensureFresh, so the listener does not hear of that rebuild: announce has already
    // noted the ids it will notify.
    const auto id = element->addListener(std::move(listener));
    flush();
    return Subscription(element, id);
}

template <class P, class S, class F>
Subscription ProviderContainer::listen(const P& provider, S selector, F listener) {
    using Value = typename P::Value;
    using Selected = std::decay_t<std::invoke_result_t<S&, const Value&>>;
    static_assert(detail::isComparable<Selected>, "a selection must be comparable with ==");
    auto element = mount(provider);
    element->ensureFresh();
    // Shared because listenerFor hands out a copy of the listener for each notification; a
    // baseline held by value would be updated in the copy and lost.
    auto last = std::make_shared<std::optional<Selected>>();
    if (element->hasValue())
        last->emplace(selector(element->value()));
    const auto id =
        element->addListener([last, selector = std::move(selector),
                              listener = std::move(listener)](const Value&, const Value& next) mutable {
            Selected now = selector(next);
            // The provider had no value on subscribing. The first one only sets the baseline and
            // the listener is not called.
            if (!*last) {
                last->emplace(std::move(now));
                return;
            }
            if (detail::sameValue(**last, now))
                return;
            // The baseline moves on before the call, so it is right even if the listener throws.
            // Selections 2, 2, 5 give one call, with 2 and 5.
            Selected previous = std::exchange(**last, now);
            listener(previous, now);
        });
    flush();
    return Subscription(element, id);
}

template <class P> void ProviderContainer::invalidate(const P& providerOrFamily) {
    if constexpr (detail::IsFamily<P>::value)
        invalidateFamily(&providerOrFamily);
    else
        invalidateKey(providerOrFamily.def().get());
}

// For a FutureProvider this returns what is there right after the restart, which may still be
// loading.
template <class P> typename P::Value ProviderContainer::refresh(const P& provider) {
    invalidate(provider);
    return read(provider);
}

// The handle is taken by value so that the coroutine frame owns it while suspended.
template <class T> QCoro::Task<T> ProviderContainer::future(FutureProvider<T> provider) {
    struct Wait {
        std::optional<AsyncValue<T>> result;
        std::coroutine_handle<> waiting;
    };
    struct Awaiter {
        std::shared_ptr<Wait> wait;
        bool await_ready() const noexcept { return wait->result.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) noexcept { wait->waiting = handle; }
        void await_resume() const noexcept {}
    };
    auto wait = std::make_shared<Wait>();
    // Subscribed before reading, so no result slips by in between; it also keeps an AutoDispose
    // provider in use during the wait. Only the first settled value counts.
    Subscription keep = listen(provider, [wait](const AsyncValue<T>&, const AsyncValue<T>& next) {
        if (next.isLoading() || wait->result)
            return;
        wait->result = next;
        // The handle is cleared first, so it is resumed only once. The coroutine then continues
        // inside this listener call.
        if (auto handle = std::exchange(wait->waiting, {}))
            handle.resume();
    });
    // Listeners hear only of changes, so a value that had already settled must be picked up here.
    // await_ready is then true and nothing suspends.
    const AsyncValue<T> now = read(provider);
    if (!now.isLoading())
        wait->result = now;
    Awaiter awaiter{wait}; // named: GCC 12 destroys a braced temporary in co_await twice
    co_await awaiter;
    // May run while the listener is being called; announce calls a copy, so removing the entry
    // does not destroy the running function.
    keep.close();
    co_return wait->result->requireValue();
}

// Looks only at the map: it neither mounts nor builds, and is true for a failed or outdated
// element too.
template <class P> bool ProviderContainer::exists(const P& provider) const {
    return m_elements.contains(provider.def().get());
}

} // namespace vorimo
