#pragma once

#include "session/settings/PreferenceStore.h"

#include <QVariant>

namespace vorimo {

// The preference store as an INI file through QSettings. Every write is synced and checked, so
// a failure reaches the caller.
class QSettingsPreferenceStore final : public PreferenceStore {
public:
    explicit QSettingsPreferenceStore(QString filePath);

    // The store in the user's configuration folder.
    static QString defaultFilePath();

    const QString& filePath() const { return m_path; }

    std::optional<QString> string(const QString& key) const override;
    std::optional<bool> boolean(const QString& key) const override;
    std::optional<QStringList> stringList(const QString& key) const override;

    void setString(const QString& key, const QString& value) override;
    void setBool(const QString& key, bool value) override;
    void setStringList(const QString& key, const QStringList& value) override;
    void remove(const QString& key) override;

private:
    std::optional<QVariant> stored(const QString& key) const;
    void write(const QString& key, const std::optional<QVariant>& value);

    QString m_path;
};

} // namespace vorimo
