#pragma once

// The benchmarks' large group (GroupGenerator: 300 members, ten years of records, as of
// 15 June 2026) in a routed world, with an officer who holds the treasurer's and the
// chairperson's rights, signed in.

#include "GroupGenerator.h"

#include "support/WaitLimit.h"
#include "support/ui/RoutedWorld.h"

#include <QTest>

#include <map>
#include <memory>

namespace vorimo::test {

inline const QString kLargeGroupOfficer = QStringLiteral("large.officer");

// The large group, generated into `group` with its clock set to the day it is generated for.
inline void generateLargeGroup(GroupFixture& group) {
    const QDate today(2026, 6, 15);
    group.clock().set(QDateTime(today, QTime(10, 0)));
    bench::generateGroup(group.store(), bench::GroupShape{QStringLiteral("large"), 300, 10}, today);
}

inline std::unique_ptr<RoutedWorld> largeGroupWorld(const QSize& size) {
    RoutedWorldOptions options;
    options.size = size;
    options.setUp = [](GroupFixture& group) {
        generateLargeGroup(group);
        group.login(kLargeGroupOfficer,
                    {QStringLiteral("admin"), QStringLiteral("treasurer"), QStringLiteral("chairperson")},
                    std::nullopt, kGroupPassword);
    };
    auto world = std::make_unique<RoutedWorld>(std::move(options));
    if (!world->signIn(kLargeGroupOfficer))
        return nullptr;
    return world;
}

// One large-group world a window size, made on first use and kept for the test class, since
// the group takes a while to generate.
class LargeGroupWorlds final {
public:
    // The world at `width` (420 wide at 860 high, else 800 high).
    RoutedWorld* at(int width) { return at(QSize(width, width < 600 ? 860 : 800)); }
    // The world of window size `size`, its window the active one (the focus asked of the
    // application is its); null when it could not sign in or its window did not become active.
    RoutedWorld* at(const QSize& size) {
        const auto key = std::make_pair(size.width(), size.height());
        auto found = m_worlds.find(key);
        if (found == m_worlds.end())
            found = m_worlds.emplace(key, largeGroupWorld(size)).first;
        RoutedWorld* w = found->second.get();
        if (w) {
            w->h().frame().activateWindow();
            if (!QTest::qWaitForWindowActive(&w->h().frame(), waitLimitMs()))
                return nullptr;
        }
        return w;
    }
    void clear() { m_worlds.clear(); }

private:
    std::map<std::pair<int, int>, std::unique_ptr<RoutedWorld>> m_worlds;
};

} // namespace vorimo::test
