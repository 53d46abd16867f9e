#pragma once

// The benchmarks' large group (GroupGenerator: 300 members, ten years of records, as of
// 15 June 2026) in a routed world, with an officer who holds the treasurer's and the
// chairperson's rights, signed in.

#include "GroupGenerator.h"

#include "support/ui/RoutedWorld.h"

#include <memory>

namespace vorimo::test {

inline const QString kLargeGroupOfficer = QStringLiteral("large.officer");

inline std::unique_ptr<RoutedWorld> largeGroupWorld(const QSize& size) {
    RoutedWorldOptions options;
    options.size = size;
    options.setUp = [](GroupFixture& group) {
        const QDate today(2026, 6, 15);
        group.clock().set(QDateTime(today, QTime(10, 0)));
        bench::generateGroup(group.store(), bench::GroupShape{QStringLiteral("large"), 300, 10}, today);
        group.login(kLargeGroupOfficer,
                    {QStringLiteral("admin"), QStringLiteral("treasurer"), QStringLiteral("chairperson")},
                    std::nullopt, kGroupPassword);
    };
    auto world = std::make_unique<RoutedWorld>(std::move(options));
    if (!world->signIn(kLargeGroupOfficer))
        return nullptr;
    return world;
}

} // namespace vorimo::test
