// The settings file is JSON: {"version":1,"values":{"key":{"type":"int","value":3}}}.
// Writes go to <path>.tmp, are synced, the current file is kept as <path>.prev, and the
// temporary file is renamed over <path>; the folder is synced last. A reader therefore always
// finds either the old or the new complete file. Nothing here throws out of the store.
#include "platform/store/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/platform.h"

namespace eng {

namespace {

constexpr int kFormatVersion = 1;

using Json = nlohmann::json;

bool fileExists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

std::string folderOf(const std::string& p) {
    const auto slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

// Whole file into bytes; false when it cannot be opened or read.
bool readAll(const std::string& p, std::string& out, std::string& why) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        why = "read error";
        return false;
    }
    out = ss.str();
    return true;
}

bool writeAllAndSync(const std::string& p, const std::string& bytes, std::string& why) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + p + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = "cannot write " + p + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        why = "cannot sync " + p + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        why = "cannot close " + p + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Makes <prev> a copy of <path> without ever leaving <prev> half written: a hard link (or, on
// file systems without them, a synced copy) under a temporary name, renamed into place.
void keepPrevious(const std::string& path, const std::string& prev) {
    if (!fileExists(path)) return;
    const std::string staging = prev + ".tmp";
    ::unlink(staging.c_str());
    if (::link(path.c_str(), staging.c_str()) != 0) {
        std::string bytes, why;
        if (!readAll(path, bytes, why) || !writeAllAndSync(staging, bytes, why)) {
            ::unlink(staging.c_str());
            return;  // losing the spare copy is not worth failing the flush for
        }
    }
    if (::rename(staging.c_str(), prev.c_str()) != 0) ::unlink(staging.c_str());
}

// Parses a whole file. Returns false with a reason for anything that is not a settings file;
// entries of the wrong type inside a good file are skipped and counted.
bool parseStore(const std::string& bytes, std::map<std::string, SettingsStore::Value>& out,
                int& skipped, std::string& why) {
    skipped = 0;
    if (bytes.empty()) {
        why = "empty file";
        return false;
    }
    Json doc = Json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<int64_t>() != kFormatVersion) {
        why = "unknown format version";
        return false;
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        why = "no \"values\" object";
        return false;
    }
    for (auto it = values->begin(); it != values->end(); ++it) {
        const Json& entry = it.value();
        if (!entry.is_object()) {
            ++skipped;
            continue;
        }
        auto type = entry.find("type");
        auto value = entry.find("value");
        if (type == entry.end() || !type->is_string() || value == entry.end()) {
            ++skipped;
            continue;
        }
        const std::string& t = type->get_ref<const std::string&>();
        if (t == "int" && value->is_number_integer()) {
            const int64_t v = value->is_number_unsigned()
                                  ? static_cast<int64_t>(std::min<uint64_t>(
                                        value->get<uint64_t>(),
                                        static_cast<uint64_t>(std::numeric_limits<int64_t>::max())))
                                  : value->get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() ||
                v > std::numeric_limits<int32_t>::max()) {
                ++skipped;
                continue;
            }
            out[it.key()] = static_cast<int32_t>(v);
        } else if (t == "bool" && value->is_boolean()) {
            out[it.key()] = value->get<bool>();
        } else if (t == "float" && value->is_number()) {
            out[it.key()] = static_cast<float>(value->get<double>());
        } else {
            ++skipped;
        }
    }
    return true;
}

}  // namespace

SettingsStore::SettingsStore(std::string path, Platform* log) : path_(std::move(path)), log_(log) {
    load();
}

void SettingsStore::note(const std::string& line) {
    if (log_) log_->logLine(line);
}

int32_t SettingsStore::getIntegerForKey(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    const float f = std::get<float>(it->second);
    if (std::isnan(f)) return def;
    // Truncate toward zero, saturating at the ends of the range.
    if (f <= static_cast<float>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (f >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(f);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i != 0;
    const float f = std::get<float>(it->second);
    return !std::isnan(f) && f != 0.f;
}

float SettingsStore::getFloatForKey(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    if (auto* i = std::get_if<int32_t>(&it->second)) return static_cast<float>(*i);
    return std::get<bool>(it->second) ? 1.f : 0.f;
}

void SettingsStore::setIntegerForKey(const std::string& key, int32_t v) {
    values_[key] = v;
}
void SettingsStore::setBoolForKey(const std::string& key, bool v) {
    values_[key] = v;
}
void SettingsStore::setFloatForKey(const std::string& key, float v) {
    values_[key] = v;
}

std::string SettingsStore::serialize() const {
    Json values = Json::object();
    for (const auto& [key, value] : values_) {
        Json entry = Json::object();
        if (auto* i = std::get_if<int32_t>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (auto* b = std::get_if<bool>(&value)) {
            entry["type"] = "bool";
            entry["value"] = *b;
        } else {
            const float f = std::get<float>(value);
            entry["type"] = "float";
            // JSON has no NaN or infinity; such a value is written as 0 rather than as a
            // null that would be dropped on the next load.
            entry["value"] = std::isfinite(f) ? static_cast<double>(f) : 0.0;
        }
        values[key] = std::move(entry);
    }
    Json doc = {{"version", kFormatVersion}, {"values", std::move(values)}};
    // Keys may hold any bytes; invalid UTF-8 is replaced instead of throwing.
    return doc.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

bool SettingsStore::flush() {
    try {
        const std::string bytes = serialize();
        const std::string tmp = path_ + ".tmp";
        std::string why;
        if (!writeAllAndSync(tmp, bytes, why)) {
            ::unlink(tmp.c_str());
            note("settings: could not save " + path_ + " (" + why + "); values kept in memory");
            return false;
        }
        if (!mainIsBad_) keepPrevious(path_, path_ + ".prev");
        if (::rename(tmp.c_str(), path_.c_str()) != 0) {
            why = std::strerror(errno);
            ::unlink(tmp.c_str());
            note("settings: could not save " + path_ + " (rename: " + why +
                 "); values kept in memory");
            return false;
        }
        syncFolder(folderOf(path_));
        mainIsBad_ = false;
        return true;
    } catch (const std::exception& e) {
        note(std::string("settings: could not save ") + path_ + " (" + e.what() +
             "); values kept in memory");
        return false;
    }
}

void SettingsStore::reload() {
    values_.clear();
    mainIsBad_ = false;
    load();
}

std::string SettingsStore::setAside() const {
    for (int n = 1; n < 100000; ++n) {
        const std::string target = path_ + ".corrupt-" + std::to_string(n);
        if (fileExists(target)) continue;
        if (::rename(path_.c_str(), target.c_str()) == 0) return target;
        return {};
    }
    return {};
}

void SettingsStore::load() {
    try {
        std::string bytes, why;
        int skipped = 0;
        std::map<std::string, Value> parsed;
        const std::string prev = path_ + ".prev";
        if (!fileExists(path_)) {
            // No main file but a spare one: the main file was removed by hand or lost.
            if (fileExists(prev) && readAll(prev, bytes, why) &&
                parseStore(bytes, parsed, skipped, why)) {
                values_ = std::move(parsed);
                note("settings: " + path_ + " is missing; restored from " + prev);
            }
            return;
        }
        if (readAll(path_, bytes, why) && parseStore(bytes, parsed, skipped, why)) {
            values_ = std::move(parsed);
            if (skipped > 0)
                note("settings: skipped " + std::to_string(skipped) + " malformed entr" +
                     (skipped == 1 ? "y" : "ies") + " in " + path_);
            return;
        }
        // Set the bad file aside (never delete it: it may still be recoverable by hand).
        const std::string aside = setAside();
        mainIsBad_ = aside.empty();
        std::string line = "settings: " + path_ + " is unreadable (" + why + "); ";
        line += aside.empty() ? std::string("could not set it aside; ")
                              : "set aside as " + aside + "; ";
        std::string prevBytes, prevWhy;
        parsed.clear();
        if (fileExists(prev) && readAll(prev, prevBytes, prevWhy) &&
            parseStore(prevBytes, parsed, skipped, prevWhy)) {
            values_ = std::move(parsed);
            line += "restored from " + prev;
        } else {
            line += "starting empty";
        }
        note(line);
    } catch (const std::exception& e) {
        values_.clear();
        note(std::string("settings: could not load ") + path_ + " (" + e.what() +
             "); starting empty");
    }
}

}  // namespace eng
