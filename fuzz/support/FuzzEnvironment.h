#pragma once

#include "data/store/ChamaStore.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorimo::fuzz {

// What every fuzz target shares, made once per process: the application object and two stores
// in a temporary folder, one holding a small group and one empty. Targets write to them only inside
// a transaction they roll back, so every input meets the same stores.
class FuzzEnvironment final {
public:
    static FuzzEnvironment& get();

    ChamaStore& filled() { return *m_filled; }
    ChamaStore& empty() { return *m_empty; }

    // The input as bytes, without a copy.
    static QByteArray bytes(const std::uint8_t* data, std::size_t size);

private:
    FuzzEnvironment();

    std::shared_ptr<ChamaStore> m_filled;
    std::shared_ptr<ChamaStore> m_empty;
};

} // namespace vorimo::fuzz
