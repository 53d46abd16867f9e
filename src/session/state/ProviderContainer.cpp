/*
 * Keeps a graph of provider elements current by marking first and rebuilding later. A change marks
 * the elements it reaches as dirty and those further on as to be checked; marked elements with
 * listeners are queued, the others wait until ensureFresh is called. flush drains the queues,
 * notifications ahead of rebuilds, and does nothing during a build or another flush. A rebuild
 * first releases what the last build registered, and a generation counter shows when a Ref belongs
 * to an older build. Scheduled work and the disposal of unused elements run on a later event-loop
 * turn.
 */
#include "session/state/ProviderContainer.h"

#include <QMetaObject>
#include <QScopeGuard>
#include <QtDebug>

#include <algorithm>

namespace vorimo {

namespace detail {

void reportCallbackFailure(const char* where, std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("%s failed: %s", where, e.what());
    } catch (...) {
        qWarning("%s failed", where);
    }
}

Element::Element(ProviderContainer& container, std::shared_ptr<const ProviderDef> key)
    : m_container(&container)
    , m_key(std::move(key)) {}

Element::~Element() = default;

Ref Element::ref() {
    // The generation stamp lets onDispose tell a Ref of the present build from one left by an
    // earlier build.
    return Ref(weak_from_this(), m_generation);
}

void Element::mount(std::uint64_t order) {
    m_mountOrder = order;
    m_mounted = true;
    rebuild();
    // A plain read adds no listener or dependent, so an auto-dispose element is queued for
    // disposal at once; a watcher that arrives before the queued check keeps it.
    scheduleDisposeIfUnused();
}

void Element::rebuild() {
    releaseBuild();
    ++m_generation;
    // Set before the build, not after it: a dirty mark made while the builder runs must survive.
    m_status = Status::Clean;
    m_builtForNewInput = std::exchange(m_newInput, false);
    m_building = true;
    ++m_container->m_buildDepth;
    // Runs also when performBuild throws; a depth left above zero would block flush and make
    // ensureIdle throw from then on.
    const auto done = qScopeGuard([this] {
        m_building = false;
        --m_container->m_buildDepth;
    });
    performBuild();
}

void Element::ensureFresh() {
    if (m_building)
        throw std::logic_error("a provider depends on itself");
    if (m_status == Status::Check) {
        // Strong copies, so the walk does not rest on m_dependencies while the targets run their
        // builders.
        std::vector<std::shared_ptr<Element>> targets;
        targets.reserve(m_dependencies.size());
        for (const auto& dependency : m_dependencies)
            targets.push_back(dependency.target);
        for (const auto& target : targets) {
            target->ensureFresh();
            // A target that really changed marks this element dirty through propagateChange. The
            // rest are skipped, as the rebuild may no longer watch them. If A changes, B watches A
            // and C watches B, then C is only in Check; when B rebuilds to an equal value, C turns
            // Clean without a rebuild.
            if (m_status == Status::Dirty)
                break;
        }
        if (m_status == Status::Check)
            m_status = Status::Clean;
    }
    if (m_status == Status::Dirty)
        rebuild();
}

void Element::markDirty(bool newInput) {
    if (!m_mounted)
        return;
    ++m_generation; // the running build's late result and its Ref are stale from now on
    // Recorded before the early return, so an input change that follows a mere reload still
    // counts; the flag stays until the next rebuild takes it.
    m_newInput = m_newInput || newInput;
    if (m_status == Status::Dirty)
        return;
    const bool wasClean = m_status == Status::Clean;
    m_status = Status::Dirty;
    // An element in Check told its dependents when it left Clean.
    if (wasClean)
        for (auto* dependent : m_dependents)
            dependent->markCheck();
    // This may queue an element twice; the second ensureFresh finds it Clean and does nothing.
    if (m_listenerCount > 0)
        m_container->enqueue(weak_from_this());
}

void Element::markCheck() {
    // Stops at marked elements, so a dependent reached by two paths is walked once and Dirty is
    // never weakened to Check.
    if (m_status != Status::Clean)
        return;
    m_status = Status::Check;
    for (auto* dependent : m_dependents)
        dependent->markCheck();
    if (m_listenerCount > 0)
        m_container->enqueue(weak_from_this());
}

// Looks at all edges to the dependency and gives the strongest effect. With newInput set, a watch
// edge next to a reloadOn edge gives NewInput; the reloadOn edge alone gives Reload.
Element::Reach Element::reachedBy(const Element* dependency, bool newInput) const {
    Reach reach = Reach::None;
    for (const auto& edge : m_dependencies) {
        if (edge.target.get() != dependency)
            continue;
        bool reached = !edge.gate;
        if (!reached) {
            try {
                reached = edge.gate();
            } catch (...) {
                reached = true; // a selector that fails on the new value: let the rebuild report it
            }
        }
        if (!reached)
            continue;
        if (newInput && !edge.reload)
            return Reach::NewInput;
        reach = Reach::Reload;
    }
    return reach;
}

void Element::propagateChange(bool newInput) {
    // The list has one entry per edge, so a provider watched twice by one dependent lists it
    // twice. reachedBy covers all its edges, so one visit is enough.
    auto dependents = m_dependents;
    std::sort(dependents.begin(), dependents.end());
    dependents.erase(std::unique(dependents.begin(), dependents.end()), dependents.end());
    for (auto* dependent : dependents) {
        const Reach reach = dependent->reachedBy(this, newInput);
        if (reach != Reach::None)
            dependent->markDirty(reach == Reach::NewInput);
    }
}

void Element::addDependency(std::shared_ptr<Element> target, std::function<bool()> gate, bool reload) {
    // The back link is a plain pointer while the edge owns its target; releaseBuild removes one
    // back link per edge to keep both sides in step.
    target->m_dependents.push_back(this);
    m_dependencies.push_back({std::move(target), std::move(gate), reload});
}

void Element::addDisposer(std::function<void()> disposer) {
    m_disposers.push_back(std::move(disposer));
}

void Element::keepSubscription(Subscription subscription) {
    m_subscriptions.push_back(std::move(subscription));
}

void Element::schedule(std::function<void()> work) {
    std::weak_ptr<Element> weak = weak_from_this();
    m_container->post([weak, work = std::move(work)] {
        auto self = weak.lock();
        // Disposal before the turn comes drops the work; a rebuild does not, since the generation
        // is not compared.
        if (!self || !self->m_mounted)
            return;
        try {
            work();
        } catch (...) {
            reportCallbackFailure("scheduled provider work", std::current_exception());
        }
    });
}

void Element::releaseBuild() {
    // Taken out first, so a disposer that registers something new does not change the list being
    // walked.
    auto disposers = std::exchange(m_disposers, {});
    for (auto& disposer : disposers) {
        try {
            disposer();
        } catch (...) {
            reportCallbackFailure("provider disposer", std::current_exception());
        }
    }
    auto subscriptions = std::exchange(m_subscriptions, {});
    subscriptions.clear();
    auto dependencies = std::exchange(m_dependencies, {});
    for (auto& dependency : dependencies) {
        auto& list = dependency.target->m_dependents;
        if (auto it = std::find(list.begin(), list.end(), this); it != list.end())
            list.erase(it);
        // The check is only posted, so the build that follows a release can watch the target again
        // and keep it.
        dependency.target->scheduleDisposeIfUnused();
    }
}

void Element::scheduleDisposeIfUnused() {
    if (!m_mounted || m_key->lifetime() != Lifetime::AutoDispose || m_disposeQueued || !unused() ||
        m_container->m_closing)
        return;
    m_disposeQueued = true;
    std::weak_ptr<Element> weak = weak_from_this();
    m_container->post([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_disposeQueued = false;
        if (self->m_mounted && self->unused())
            self->m_container->disposeElement(*self);
    });
}

void Element::dispose() {
    if (!m_mounted)
        return;
    // Cleared before the disposers run: from here on this element's Refs throw and markDirty
    // ignores it.
    m_mounted = false;
    ++m_generation;
    releaseBuild();
    disposed();
}

void Element::notifyLater(std::function<void()> notification) {
    m_container->notifyLater(std::move(notification));
}

void Element::requestFlush() {
    m_container->flush();
}

} // namespace detail

// ---- Subscription

Subscription::Subscription(std::weak_ptr<detail::Element> element, std::uint64_t id)
    : m_element(std::move(element))
    , m_id(id) {}

Subscription::Subscription(Subscription&& other) noexcept
    : m_element(std::exchange(other.m_element, {}))
    , m_id(other.m_id) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        close();
        m_element = std::exchange(other.m_element, {});
        m_id = other.m_id;
    }
    return *this;
}

Subscription::~Subscription() {
    close();
}

void Subscription::close() {
    // Emptying m_element first makes a second close do nothing.
    if (auto element = std::exchange(m_element, {}).lock())
        element->removeListener(m_id);
}

bool Subscription::active() const {
    auto element = m_element.lock();
    return element && element->mounted();
}

// ---- Ref

std::shared_ptr<detail::Element> Ref::self() const {
    auto element = m_element.lock();
    if (!element || !element->mounted())
        throw std::logic_error("a provider reference was used after its provider was disposed");
    return element;
}

void Ref::onDispose(std::function<void()> disposer) const {
    auto me = self();
    if (current(*me))
        me->addDisposer(std::move(disposer));
    else
        disposer(); // the build it belonged to is already over
}

void Ref::schedule(std::function<void()> work) const {
    self()->schedule(std::move(work));
}

ProviderContainer& Ref::container() const {
    return self()->container();
}

// ---- ProviderContainer

ProviderContainer::ProviderContainer(std::vector<Override> overrides)
    : m_context(std::make_unique<QObject>()) {
    // When two overrides name the same provider, the later one wins.
    for (auto& entry : overrides)
        m_overrides.insert_or_assign(entry.original(), std::move(entry));
}

ProviderContainer::~ProviderContainer() {
    // Stops flushes, new notifications and new disposal checks while the elements are torn down.
    m_closing = true;
    std::vector<std::shared_ptr<detail::Element>> all;
    all.reserve(m_elements.size());
    for (auto& [key, element] : m_elements)
        all.push_back(element);
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a->mountOrder() > b->mountOrder(); });
    for (auto& element : all)
        element->dispose();
    m_notifications.clear();
    m_stale.clear();
    m_elements.clear();
    all.clear();
    m_context.reset();
}

void ProviderContainer::ensureIdle(const char* what) const {
    // The depth counts builds across the whole container, so another provider's build blocks the
    // change too.
    if (m_buildDepth > 0)
        throw std::logic_error(std::string(what) +
                               " is not allowed while a provider builds; use Ref::schedule");
}

void ProviderContainer::invalidateKey(const detail::ProviderDef* key) {
    ensureIdle("an invalidation");
    if (auto it = m_elements.find(key); it != m_elements.end())
        it->second->markDirty();
    flush();
}

void ProviderContainer::invalidateFamily(const void* family) {
    ensureIdle("an invalidation");
    std::vector<std::shared_ptr<detail::Element>> members;
    for (auto& [key, element] : m_elements)
        if (key->family() == family)
            members.push_back(element);
    // In the order they were first used, so reloads start in a stable order.
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a->mountOrder() < b->mountOrder(); });
    for (auto& element : members)
        element->markDirty();
    // One flush after all members are marked, so something that watches several of them is not
    // rebuilt between the marks.
    flush();
}

void ProviderContainer::enqueue(std::weak_ptr<detail::Element> element) {
    m_stale.push_back(std::move(element));
}

void ProviderContainer::notifyLater(std::function<void()> notification) {
    if (!m_closing)
        m_notifications.push_back(std::move(notification));
}

void ProviderContainer::post(std::function<void()> work) {
    if (m_context)
        QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
}

void ProviderContainer::flush() {
    // A nested call leaves its work to the loop already running; during a build the queues wait
    // for a later flush.
    if (m_flushing || m_buildDepth > 0 || m_closing)
        return;
    m_flushing = true;
    const auto done = qScopeGuard([this] { m_flushing = false; });
    for (;;) {
        if (!m_notifications.empty()) {
            // Moved out and popped before the call, because a notification may queue more. If it
            // throws, the remaining entries wait for the next flush.
            auto notification = std::move(m_notifications.front());
            m_notifications.pop_front();
            notification();
        } else if (!m_stale.empty()) {
            auto element = m_stale.front().lock();
            m_stale.pop_front();
            if (element && element->mounted())
                element->ensureFresh();
        } else {
            break;
        }
    }
}

void ProviderContainer::disposeElement(detail::Element& element) {
    const auto it = m_elements.find(&element.key());
    // The key may by now belong to a newer element, which must stay.
    if (it == m_elements.end() || it->second.get() != &element)
        return;
    // Keeps the element alive through dispose once the map has let go; erasing first means its
    // disposers no longer find it there.
    auto keep = it->second;
    m_elements.erase(it);
    keep->dispose();
}

} // namespace vorimo
