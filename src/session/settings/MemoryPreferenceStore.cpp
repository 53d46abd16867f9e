/*
 * Holds preferences as typed variants in a map: the setters and remove share one write function,
 * and the getters answer only when the stored type is exactly the one asked for.
 */
#include "session/settings/MemoryPreferenceStore.h"

namespace vorimo {

std::optional<QString> MemoryPreferenceStore::string(const QString& key) const {
    const auto it = m_values.find(key);
    // The type id is compared and nothing is converted, so a bool stored under this key reads as
    // none here, not as "true".
    if (it == m_values.end() || it->second.typeId() != QMetaType::QString)
        return std::nullopt;
    return it->second.toString();
}

std::optional<bool> MemoryPreferenceStore::boolean(const QString& key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end() || it->second.typeId() != QMetaType::Bool)
        return std::nullopt;
    return it->second.toBool();
}

std::optional<QStringList> MemoryPreferenceStore::stringList(const QString& key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end() || it->second.typeId() != QMetaType::QStringList)
        return std::nullopt;
    return it->second.toStringList();
}

void MemoryPreferenceStore::setString(const QString& key, const QString& value) {
    write(key, QVariant(value));
}

void MemoryPreferenceStore::setBool(const QString& key, bool value) {
    write(key, QVariant(value));
}

void MemoryPreferenceStore::setStringList(const QString& key, const QStringList& value) {
    write(key, QVariant(value));
}

void MemoryPreferenceStore::remove(const QString& key) {
    write(key, std::nullopt);
}

void MemoryPreferenceStore::write(const QString& key, std::optional<QVariant> value) {
    // Thrown before the map is touched, so a failed write leaves the old value in place.
    if (m_failWrites)
        throw PreferenceStoreError("The setting \"" + key.toStdString() + "\" could not be saved");
    // No value means removal; erasing an absent key does nothing.
    if (value)
        m_values.insert_or_assign(key, std::move(*value));
    else
        m_values.erase(key);
}

} // namespace vorimo
