#pragma once

#include "session/settings/PreferenceStore.h"

#include <QVariant>

#include <map>

namespace vorimo {

// A preference store in memory, for tests. Writes can be made to fail.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    std::optional<QString> string(const QString& key) const override;
    std::optional<bool> boolean(const QString& key) const override;
    std::optional<QStringList> stringList(const QString& key) const override;

    void setString(const QString& key, const QString& value) override;
    void setBool(const QString& key, bool value) override;
    void setStringList(const QString& key, const QStringList& value) override;
    void remove(const QString& key) override;

    // From now on every write throws PreferenceStoreError and changes nothing.
    void setFailWrites(bool fail) { m_failWrites = fail; }
    bool contains(const QString& key) const { return m_values.contains(key); }

private:
    void write(const QString& key, std::optional<QVariant> value);

    std::map<QString, QVariant> m_values;
    bool m_failWrites = false;
};

} // namespace vorimo
