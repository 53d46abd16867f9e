#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace vorimo {

// A write to the preference store that did not reach storage.
class PreferenceStoreError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's key-value store of the user's settings. Keys are flat: any character may appear
// in a key (user names included) without creating groups. Reads answer none for an absent key
// or a value of another type. A write either reaches storage or throws PreferenceStoreError and
// leaves the stored value as it was.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<QString> string(const QString& key) const = 0;
    virtual std::optional<bool> boolean(const QString& key) const = 0;
    virtual std::optional<QStringList> stringList(const QString& key) const = 0;

    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void setBool(const QString& key, bool value) = 0;
    virtual void setStringList(const QString& key, const QStringList& value) = 0;
    virtual void remove(const QString& key) = 0;
};

} // namespace vorimo
