/*
 * Looks keys up by linear probing over packed 64-bit slots. Adding and finding share one probe,
 * which stops at the key's slot or at the first free one. A new key takes that free slot, and the
 * table doubles once more than half of it is in use. Keys are never removed, so a free slot on the
 * probe's path proves a key absent.
 */
#include "data/util/KeyIndex.h"

#include <functional>
#include <limits>
#include <stdexcept>

namespace vorimo {
namespace {

constexpr std::size_t kMinSlots = 16;

std::uint64_t tagOf(std::size_t hash) {
    return std::uint64_t(hash) >> 32 << 32;
}

std::uint64_t slotFor(std::size_t number, std::size_t hash) {
    // The + 1 keeps the slot of key number 0 from being 0, which means free, when the hash's high
    // half is 0.
    return tagOf(hash) | std::uint64_t(number + 1);
}

std::size_t numberIn(std::uint64_t slot) {
    return std::size_t(slot & 0xffffffffu) - 1;
}

// At most half the slots in use, so that a probe ends after a step or two.
std::size_t slotsFor(std::size_t keys) {
    std::size_t slotCount = kMinSlots;
    // Doubling from 16 keeps the count a power of two, as the probe's mask needs: 20 keys give 64
    // slots.
    while (slotCount < keys * 2)
        slotCount *= 2;
    return slotCount;
}

} // namespace

KeyIndex::KeyIndex(std::size_t expected) {
    m_keys.reserve(expected);
    m_hashes.reserve(expected);
    m_slots.assign(slotsFor(expected), 0);
}

std::size_t KeyIndex::slotOf(std::string_view key, std::size_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t tag = tagOf(hash);
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t held = m_slots[slot];
        // The loop has no other end for an absent key, so the table must keep a free slot.
        if (held == 0)
            return slot;
        if ((held & ~std::uint64_t(0xffffffffu)) == tag && m_keys[numberIn(held)] == key)
            return slot;
    }
}

std::pair<std::size_t, bool> KeyIndex::add(std::string key) {
    const std::size_t hash = std::hash<std::string_view>{}(key);
    const std::size_t slot = slotOf(key, hash);
    if (m_slots[slot] != 0)
        return {numberIn(m_slots[slot]), false};
    // Keeps number + 1 within the slot's low 32 bits, clear of the tag.
    if (m_keys.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("too many keys to index");
    const std::size_t number = m_keys.size();
    m_keys.push_back(std::move(key));
    m_hashes.push_back(hash);
    m_slots[slot] = slotFor(number, hash);
    // In 16 slots the ninth key triggers this, as 18 > 16.
    if (m_keys.size() * 2 > m_slots.size())
        rehash(m_slots.size() * 2);
    return {number, true};
}

std::optional<std::size_t> KeyIndex::find(std::string_view key) const {
    const std::uint64_t held = m_slots[slotOf(key, std::hash<std::string_view>{}(key))];
    if (held == 0)
        return std::nullopt;
    return numberIn(held);
}

void KeyIndex::rehash(std::size_t slotCount) {
    m_slots.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    for (std::size_t number = 0; number < m_keys.size(); ++number) {
        std::size_t slot = m_hashes[number] & mask;
        // The keys are distinct, so a free slot is all that is sought and no text is compared.
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = slotFor(number, m_hashes[number]);
    }
}

} // namespace vorimo
