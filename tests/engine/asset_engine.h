// An engine for loader tests: assets from a folder (the fixtures or a TempAssets), a
// throw-away writable folder, the log kept quiet but recorded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/temp_assets.h"
#include "platform/engine.h"

namespace enginetest {

inline std::unique_ptr<eng::Engine> makeAssetEngine(const std::string& assetRoot,
                                                    const TempAssets& writable, uint64_t seed = 1) {
    eng::EngineOptions options;
    options.assetRoot = assetRoot;
    options.writablePath = writable.root();
    options.seed = seed;
    options.quietLog = true;
    return std::make_unique<eng::Engine>(options);
}

}  // namespace enginetest
