#pragma once

#include <coroutine>
#include <deque>
#include <memory>

namespace vorimo {

// Whose turn it is to write to a group's file, among the program's own work. A long write on a
// connection of its own (an import's apply, off the window's thread) holds the turn for its whole
// span; every other write of the program's own waits for its turn first, without holding its
// thread, instead of meeting the long one's lock in SQLite (which holds the thread in its busy
// wait and fails past the timeout). Turns go in the order they were asked for.
//
// Used from one thread (the window's); the work a holder starts may run elsewhere. Shared by a
// store and the connections opened from it (ChamaStore::writeTurn).
class WriteTurn final : public std::enable_shared_from_this<WriteTurn> {
    struct Waiter {
        std::coroutine_handle<> handle;
        bool takes = false;
    };

public:
    // The turn while it lives: the holder's alone until it is let go (or destroyed).
    class Held final {
    public:
        Held() = default;
        explicit Held(std::shared_ptr<WriteTurn> turn)
            : m_turn(std::move(turn)) {}
        Held(Held&& other) noexcept = default;
        Held& operator=(Held&& other) noexcept;
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held() { release(); }

        void release();

    private:
        std::shared_ptr<WriteTurn> m_turn;
    };

    // co_await it (kept in a named local) to go on in one's turn: take() then holds the turn;
    // wait() only waits for it, for a write that finishes without awaiting anything (nobody can
    // take the turn meanwhile).
    class Awaiter {
    public:
        Awaiter(std::shared_ptr<WriteTurn> turn, bool takes)
            : m_turn(std::move(turn))
            , m_takes(takes) {}
        bool await_ready();
        void await_suspend(std::coroutine_handle<> handle);
        Held await_resume();

    private:
        std::shared_ptr<WriteTurn> m_turn;
        bool m_takes;
        bool m_granted = false; // handed the turn on resumption
    };

    Awaiter take() { return Awaiter(shared_from_this(), true); }
    Awaiter wait() { return Awaiter(shared_from_this(), false); }

    // Someone holds the turn (a long write is under way).
    bool held() const { return m_held; }

private:
    void release();

    bool m_held = false;
    bool m_handing = false; // release() is resuming waiters
    std::deque<Waiter> m_waiting;
};

} // namespace vorimo
