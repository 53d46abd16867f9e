#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorimo {

// Distinct text keys numbered in the order they first appear, found in constant time. One list of
// keys and an open-addressing table of their numbers: no node is allocated per key, and a short
// key lives inside its string, so indexing tens of thousands of record keys costs little more
// than holding them.
class KeyIndex final {
public:
    explicit KeyIndex(std::size_t expected = 0);

    // The key's number, and whether it is new (then numbered size() - 1).
    std::pair<std::size_t, bool> add(std::string key);
    // The key's number, if it was added.
    std::optional<std::size_t> find(std::string_view key) const;

    std::size_t size() const { return m_keys.size(); }
    const std::string& key(std::size_t number) const { return m_keys[number]; }

private:
    // The slot holding the key, or the free slot where it belongs.
    std::size_t slotOf(std::string_view key, std::size_t hash) const;
    void rehash(std::size_t slotCount);

    std::vector<std::string> m_keys;
    std::vector<std::size_t> m_hashes; // of m_keys, by number
    // A power of two of slots, each 0 when free, else the number + 1 in the low half and the high
    // half of the key's hash above it: most probes that miss end without touching a key.
    std::vector<std::uint64_t> m_slots;
};

} // namespace vorimo
