#pragma once

#include <cstdint>
#include <memory>

namespace vorimo {

class ProviderContainer;
class Ref;
namespace detail {
class Element;
}

// A listener registration. Closing it (or destroying it) removes the listener; an auto-dispose
// provider left without listeners is dropped one event-loop turn later.
class Subscription final {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    void close();
    bool active() const;

private:
    friend class ProviderContainer;
    Subscription(std::weak_ptr<detail::Element> element, std::uint64_t id);

    std::weak_ptr<detail::Element> m_element;
    std::uint64_t m_id = 0;
};

} // namespace vorimo
