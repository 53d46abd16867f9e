#pragma once

#include "session/settings/PreferenceStore.h"

#include <memory>

namespace vorimo::test {

// The preference store of a test world whose users have all done the first-run tour ("tour_done:"
// + user name). Otherwise the tour opens by itself 900 ms after the shell shows: in the middle of
// a test on a loaded machine, where it takes focus from the sheet or page the test works with.
// A tour key the store holds, and everything else, is the store's own.
class ToursDonePreferences final : public PreferenceStore {
public:
    explicit ToursDonePreferences(std::shared_ptr<PreferenceStore> store)
        : m_store(std::move(store)) {}

    std::optional<QString> string(const QString& key) const override { return m_store->string(key); }
    std::optional<bool> boolean(const QString& key) const override {
        const std::optional<bool> stored = m_store->boolean(key);
        if (!stored && key.startsWith(QLatin1String("tour_done:")))
            return true;
        return stored;
    }
    std::optional<QStringList> stringList(const QString& key) const override {
        return m_store->stringList(key);
    }

    void setString(const QString& key, const QString& value) override { m_store->setString(key, value); }
    void setBool(const QString& key, bool value) override { m_store->setBool(key, value); }
    void setStringList(const QString& key, const QStringList& value) override {
        m_store->setStringList(key, value);
    }
    void remove(const QString& key) override { m_store->remove(key); }

private:
    std::shared_ptr<PreferenceStore> m_store;
};

} // namespace vorimo::test
