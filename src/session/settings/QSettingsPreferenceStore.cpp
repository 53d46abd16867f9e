#include "session/settings/QSettingsPreferenceStore.h"

#include <QSettings>

namespace vorimo {

namespace {

// QSettings reads "/" and "\" in a key as groups; keys built from user names must stay flat.
QString flatKey(const QString& key) {
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

} // namespace

QSettingsPreferenceStore::QSettingsPreferenceStore(QString filePath)
    : m_path(std::move(filePath)) {}

QString QSettingsPreferenceStore::defaultFilePath() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vorimo"),
                     QStringLiteral("Vorimo"))
        .fileName();
}

// A fresh QSettings per call: its status then describes this call alone.
std::optional<QVariant> QSettingsPreferenceStore::stored(const QString& key) const {
    QSettings settings(m_path, QSettings::IniFormat);
    const QString flat = flatKey(key);
    if (!settings.contains(flat))
        return std::nullopt;
    return settings.value(flat);
}

std::optional<QString> QSettingsPreferenceStore::string(const QString& key) const {
    const auto value = stored(key);
    if (!value || value->typeId() == QMetaType::QStringList || !value->canConvert<QString>())
        return std::nullopt;
    return value->toString();
}

std::optional<bool> QSettingsPreferenceStore::boolean(const QString& key) const {
    const auto value = stored(key);
    if (!value)
        return std::nullopt;
    if (value->typeId() == QMetaType::Bool)
        return value->toBool();
    // The INI file gives back text once the value has been reloaded from disk.
    const QString text = value->toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<QStringList> QSettingsPreferenceStore::stringList(const QString& key) const {
    const auto value = stored(key);
    if (!value)
        return std::nullopt;
    if (!value->isValid())
        return QStringList(); // how the INI form keeps an empty list
    if (value->typeId() == QMetaType::QStringList)
        return value->toStringList();
    if (value->typeId() == QMetaType::QString)
        return QStringList{value->toString()}; // a one-entry list reloaded from disk
    return std::nullopt;
}

void QSettingsPreferenceStore::setString(const QString& key, const QString& value) {
    write(key, QVariant(value));
}

void QSettingsPreferenceStore::setBool(const QString& key, bool value) {
    write(key, QVariant(value));
}

void QSettingsPreferenceStore::setStringList(const QString& key, const QStringList& value) {
    write(key, QVariant(value));
}

void QSettingsPreferenceStore::remove(const QString& key) {
    write(key, std::nullopt);
}

void QSettingsPreferenceStore::write(const QString& key, const std::optional<QVariant>& value) {
    QSettings settings(m_path, QSettings::IniFormat);
    const QString flat = flatKey(key);
    const bool had = settings.contains(flat);
    const QVariant old = settings.value(flat);
    if (value)
        settings.setValue(flat, *value);
    else
        settings.remove(flat);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return;
    // QSettings keeps unsynced changes in a cache shared by the whole process and writes them
    // with the next successful sync: put the old value back so the failed write never lands.
    if (had)
        settings.setValue(flat, old);
    else
        settings.remove(flat);
    throw PreferenceStoreError("The setting \"" + key.toStdString() + "\" could not be saved to " +
                               m_path.toStdString());
}

} // namespace vorimo
