// Pictures that tests keep for people to look at after a change of a layout: the current
// frame, drawn by the driver, copied into the build's pictures/ folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "main/driver/driver.h"

namespace glimmora::testing {

// Returns where the picture is kept; empty when the driver could not draw it.
inline std::filesystem::path keepPicture(Driver& driver, const std::string& name) {
    const nlohmann::json shot = driver.execute("screenshot " + name);
    EXPECT_TRUE(shot.value("ok", false)) << shot.dump();
    if (!shot.value("ok", false)) return {};
    const std::filesystem::path out = std::filesystem::path(GLIMMORA_BUILD_DIR) / "pictures";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(shot["file"].get<std::string>(), out / name,
                               std::filesystem::copy_options::overwrite_existing);
    return out / name;
}

}  // namespace glimmora::testing
