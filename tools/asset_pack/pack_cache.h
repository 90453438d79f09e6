// Remembers the recipe behind every generated file (a hash in <out>/.pack-cache.json), so a
// rebuild only redraws or re-synthesises what changed and removes what is no longer made.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace pack {

class PackCache {
  public:
    explicit PackCache(std::string outDir);

    static std::string hash(const std::string& text);

    // True when the file exists and was made from the same recipe key.
    bool fresh(const std::string& file, const std::string& key);
    // Notes that the file now comes from this key (and is part of the pack).
    void record(const std::string& file, const std::string& key);
    // Marks a file as part of this pack without a cache key (always rewritten).
    void keep(const std::string& file);
    // Deletes files that an earlier run made and this one did not, then saves the index.
    void finish();

  private:
    std::string entry(const std::string& file, const std::string& key) const;

    std::string dir_;
    std::mutex mutex_;
    std::map<std::string, std::string> before_, now_;
    std::set<std::string> kept_;
};

}  // namespace pack
