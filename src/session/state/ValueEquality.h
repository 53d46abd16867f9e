#pragma once

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorimo {

template <class T> class AsyncValue;

namespace detail {

// Whether two values of T can be compared with ==. The standard containers declare == for any
// element type, so they are looked into; a type without == counts every new value as a change.
template <class T, class = void> struct HasEquality : std::false_type {};
template <class T>
struct HasEquality<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>>
    : std::true_type {};

template <class T> struct IsComparable : HasEquality<T> {};
template <class T, class A> struct IsComparable<std::vector<T, A>> : IsComparable<T> {};
template <class T> struct IsComparable<std::optional<T>> : IsComparable<T> {};
template <class T> struct IsComparable<AsyncValue<T>> : IsComparable<T> {};
template <class A, class B>
struct IsComparable<std::pair<A, B>> : std::bool_constant<IsComparable<A>::value && IsComparable<B>::value> {
};
template <class... Ts>
struct IsComparable<std::tuple<Ts...>> : std::bool_constant<(IsComparable<Ts>::value && ...)> {};

template <class T> inline constexpr bool isComparable = IsComparable<T>::value;

// True when b is known to equal a; objects held by pointer compare by identity.
template <class T> bool sameValue(const T& a, const T& b) {
    if constexpr (isComparable<T>)
        return a == b;
    else
        return false;
}

} // namespace detail
} // namespace vorimo
