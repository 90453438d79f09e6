// A throw-away asset folder for tests that need broken files on disk; removed with the object.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace enginetest {

class TempAssets {
  public:
    TempAssets() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "glimmora-assets-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir_ = tmpl + "/";
        EXPECT_FALSE(dir_.empty()) << "cannot make a temporary folder";
    }
    ~TempAssets() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Ends with '/'.
    const std::string& root() const { return dir_; }
    void write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = dir_ + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Copies a file of the test fixtures under the same name.
    void copyFixture(const std::string& name) const { write(name, readFixture(name)); }

    static std::string readFixture(const std::string& name) {
        std::ifstream in(std::string(GLIMMORA_TEST_FIXTURES) + name, std::ios::binary);
        EXPECT_TRUE(in.good()) << "missing fixture " << name;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string dir_;
};

}  // namespace enginetest
