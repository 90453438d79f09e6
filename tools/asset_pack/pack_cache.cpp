/*
 * Compares the index left by the previous run with the files named in this one, so unchanged files
 * can be skipped and leftovers deleted. fresh() only answers a question: a file found fresh still
 * has to be passed to record() or keep(), because finish() spares just the names in now_ and
 * kept_. One mutex guards these calls, so threads may share the cache. finish() must come last,
 * after every name is in.
 */
#include "pack_cache.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace pack {

namespace fs = std::filesystem;

namespace {
constexpr const char* kIndex = ".pack-cache.json";

// A file name the index may hold: in the pack or in one folder of it ("fr/<file>"), never
// outside it, so a damaged index cannot make a rebuild delete anything else.
bool insidePack(const std::string& file) {
    const fs::path p(file);
    if (file.empty() || p.is_absolute()) return false;
    int parts = 0;
    for (const auto& part : p) {
        if (part == ".." || part == ".") return false;
        ++parts;
    }
    // "fr/a.ogg" has two parts and passes; "a/b/c" has three and is refused.
    return parts <= 2;
}
}  // namespace

PackCache::PackCache(std::string outDir) : dir_(std::move(outDir)) {
    std::ifstream in(fs::path(dir_) / kIndex);
    if (!in) return;
    // With exceptions off, broken JSON yields a discarded value that is not an object, so before_
    // stays empty and nothing counts as fresh.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return;
    for (const auto& [file, key] : j.items()) {
        if (key.is_string()) before_[file] = key.get<std::string>();
    }
}

std::string PackCache::hash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // The unsigned char keeps bytes above 127 from sign-extending into h; the product wraps modulo
    // 2^64.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    char buf[17];
    snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool PackCache::fresh(const std::string& file, const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = before_.find(file);
    std::error_code ec;
    return it != before_.end() && it->second == key &&
           fs::is_regular_file(fs::path(dir_) / file, ec);
}

void PackCache::record(const std::string& file, const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    now_[file] = key;
}

void PackCache::keep(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.insert(file);
}

void PackCache::finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::set<std::string> previous;
    for (const auto& [file, key] : before_) previous.insert(file);
    // Files marked by keep() have no key in the index, so this plain list is what remembers them.
    if (std::ifstream in(fs::path(dir_) / ".pack-files"); in) {
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) previous.insert(line);
        }
    }
    for (const std::string& file : previous) {
        if (!now_.count(file) && !kept_.count(file) && insidePack(file)) {
            std::error_code ec;
            fs::remove(fs::path(dir_) / file, ec);
            // A language folder that lost its last sound goes too.
            const fs::path folder = fs::path(file).parent_path();
            // remove() deletes a folder only when it is empty; otherwise it just sets ec.
            if (!folder.empty()) fs::remove(fs::path(dir_) / folder, ec);
        }
    }
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [file, key] : now_) j[file] = key;
    std::ofstream(fs::path(dir_) / kIndex) << j.dump(1) << '\n';
    std::ofstream files(fs::path(dir_) / ".pack-files");
    for (const auto& [file, key] : now_) files << file << '\n';
    for (const std::string& file : kept_) files << file << '\n';
}

}  // namespace pack
