#include "data/store/WriteTurn.h"

#include <utility>

namespace vorimo {

WriteTurn::Held& WriteTurn::Held::operator=(Held&& other) noexcept {
    if (this != &other) {
        release();
        m_turn = std::move(other.m_turn);
    }
    return *this;
}

void WriteTurn::Held::release() {
    if (const std::shared_ptr<WriteTurn> turn = std::exchange(m_turn, nullptr))
        turn->release();
}

bool WriteTurn::Awaiter::await_ready() {
    // Free, and nobody asked before: go on at once, holding it for a take.
    if (m_turn->m_held || !m_turn->m_waiting.empty())
        return false;
    if (m_takes)
        m_turn->m_held = true;
    m_granted = m_takes;
    return true;
}

void WriteTurn::Awaiter::await_suspend(std::coroutine_handle<> handle) {
    m_turn->m_waiting.push_back(Waiter{handle, m_takes});
    m_granted = m_takes; // resumed only once the turn is handed over
}

WriteTurn::Held WriteTurn::Awaiter::await_resume() {
    return m_granted ? Held(m_turn) : Held();
}

void WriteTurn::release() {
    m_held = false;
    // A waiter resumed below may let a turn go, or ask for one, before it returns: the loop here
    // hands on whatever is next.
    if (m_handing)
        return;
    m_handing = true;
    const std::shared_ptr<WriteTurn> keep = shared_from_this();
    while (!m_held && !m_waiting.empty()) {
        const Waiter next = m_waiting.front();
        m_waiting.pop_front();
        if (next.takes)
            m_held = true;
        next.handle.resume();
    }
    m_handing = false;
}

} // namespace vorimo
