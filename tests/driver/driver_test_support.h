// Helpers for the driver's tests: a private writable folder per test and drivers built on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/pictures.h"
#include "main/driver/driver.h"

namespace glimmora::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "glimmora-driver-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline DriverOptions optionsIn(const TempFolder& folder) {
    DriverOptions o;
    o.dataFolder = folder.path();
    o.quietLog = true;
    return o;
}

// Runs a command that must succeed and returns its answer.
inline nlohmann::json ok(Driver& driver, const std::string& line) {
    nlohmann::json answer = driver.execute(line);
    EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << line << " -> " << answer.dump();
    return answer;
}

// Everything a command could change: the state, the event log and the writable folder.
inline nlohmann::json everything(Driver& driver) {
    return {{"state", driver.state()},
            {"log", driver.execute("log")},
            {"files", driver.execute("files")}};
}

}  // namespace glimmora::testing
