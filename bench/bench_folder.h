// A throw-away folder for a benchmark's generated assets, removed with the object.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class BenchFolder {
  public:
    BenchFolder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "glimmora-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) root_ = tmpl + "/";
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    // Ends with '/'; empty when no folder could be made.
    const std::string& root() const { return root_; }

  private:
    std::string root_;
};
