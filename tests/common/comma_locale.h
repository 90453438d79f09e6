// A locale with a decimal comma (German), made with localedef in a folder of the test's own and
// found through LOCPATH, so no test depends on the locales a machine happens to have. The
// process runs under it (as a JVM host started under de_DE does) until the object goes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <filesystem>
#include <string>

namespace testcommon {

class CommaLocale {
  public:
    static constexpr const char* kName = "de_DE.UTF-8";

    CommaLocale() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "glimmora-locale-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make a folder for the locale";
            return;
        }
        folder_ = pattern;
        // The sources come with Debian's "locales" package (tools/deps.sh installs it).
        const std::string command = "localedef -i de_DE -f UTF-8 '" + folder_ + "/" + kName +
                                    "' >'" + folder_ + "/localedef.log' 2>&1";
        const int status = std::system(command.c_str());
        if (const char* old = std::getenv("LOCPATH")) oldLocpath_ = old, hadLocpath_ = true;
        ::setenv("LOCPATH", folder_.c_str(), 1);
        active_ = std::setlocale(LC_ALL, kName) != nullptr;
        EXPECT_TRUE(active_) << "localedef gave " << status << "; the " << kName
                             << " locale cannot be made (is the locales package there?)";
        if (active_) {
            EXPECT_STREQ(std::localeconv()->decimal_point, ",");
        }
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        if (hadLocpath_) {
            ::setenv("LOCPATH", oldLocpath_.c_str(), 1);
        } else {
            ::unsetenv("LOCPATH");
        }
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }
    // For a child process: LOCPATH=folder() LC_ALL=kName.
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    std::string oldLocpath_;
    bool hadLocpath_ = false;
    bool active_ = false;
};

}  // namespace testcommon
