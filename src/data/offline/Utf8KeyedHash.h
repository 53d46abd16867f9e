#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QtGlobal>

#include <cstring>
#include <optional>

namespace vorimo {

// A hash keyed by a text's UTF-8 bytes, for the memos of a load, which look up a few texts for
// every row. A text of up to 15 bytes (a date, a status, a member number, a loan code: nearly
// every text a load repeats) is keyed by its bytes and its length packed into two words, so a
// lookup makes no key and hashes and compares two numbers. Longer texts are keyed as they are.
template <class T> class Utf8KeyedHash final {
public:
    // The value kept for the bytes, or none.
    const T* find(QByteArrayView bytes) const {
        if (const std::optional<Packed> key = pack(bytes)) {
            const auto it = m_short.constFind(*key);
            return it == m_short.cend() ? nullptr : &*it;
        }
        // A key over the caller's bytes, for the lookup alone.
        const auto it = m_long.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        return it == m_long.cend() ? nullptr : &*it;
    }

    // The value kept for the bytes, made by make(bytes) and kept when there is none yet.
    template <class Make> const T& findOrMake(QByteArrayView bytes, Make make) {
        if (const T* found = find(bytes))
            return *found;
        if (const std::optional<Packed> key = pack(bytes))
            return *m_short.insert(*key, make(bytes));
        return *m_long.insert(bytes.toByteArray(), make(bytes));
    }

    qsizetype size() const { return m_short.size() + m_long.size(); }
    void clear() {
        m_short.clear();
        m_long.clear();
    }

private:
    struct Packed {
        quint64 low = 0;
        quint64 high = 0; // its top byte holds the length, so trailing zero bytes still count
        friend bool operator==(const Packed&, const Packed&) = default;
        friend size_t qHash(const Packed& key, size_t seed) { return qHashMulti(seed, key.low, key.high); }
    };
    static constexpr qsizetype kMostPacked = 15;

    static std::optional<Packed> pack(QByteArrayView bytes) {
        if (bytes.size() > kMostPacked)
            return std::nullopt;
        unsigned char raw[16] = {};
        if (!bytes.isEmpty())
            std::memcpy(raw, bytes.data(), size_t(bytes.size()));
        raw[15] = static_cast<unsigned char>(bytes.size());
        Packed key;
        std::memcpy(&key.low, raw, 8);
        std::memcpy(&key.high, raw + 8, 8);
        return key;
    }

    QHash<Packed, T> m_short;
    QHash<QByteArray, T> m_long;
};

} // namespace vorimo
