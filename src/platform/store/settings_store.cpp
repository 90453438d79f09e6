// The settings file and its copies. A write goes to a uniquely named temporary file beside the
// store, is synced, the current file is kept as <path>.prev, and the temporary file is renamed
// over <path>; the folder is synced last. A reader therefore always finds either the old or the
// new complete file. A file is taken only whole: one bad entry, a duplicate key or a checksum
// mismatch makes it damaged, and a damaged file is renamed, never overwritten, so that no save
// made from a partial load can replace the last good copy. Nothing here throws out of the store.
#include "platform/store/settings_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "platform/services/file_write.h"
#include "platform/services/log_text.h"
#include "platform/services/platform.h"
#include "platform/services/regular_file.h"

namespace eng {

namespace {

constexpr int kFormatVersion = 1;
// Damaged files set aside are kept up to this many per name, the newest.
constexpr size_t kMaxSetAside = 100;
// A store holds a few kilobytes; a file far beyond that is not one of ours.
constexpr size_t kMaxFileBytes = size_t{1} << 20;

using Json = nlohmann::json;

bool exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

std::string folderOf(const std::string& p) {
    const auto slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

std::string nameOf(const std::string& p) {
    const auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string prevOf(const std::string& p) {
    return p + ".prev";
}

std::string errorText() {
    return std::strerror(errno);
}

// ---- writing ----

// A hard link to target under a free name <base>.tmp-XXXXXX.
bool linkTemporary(const std::string& target, const std::string& base, std::string& name) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::minstd_rand pick{std::random_device{}()};
    std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 32; ++attempt) {
        name = base + ".tmp-";
        for (size_t i = 0; i < kTempSuffixLength; ++i) name += kLetters[letter(pick)];
        if (::link(target.c_str(), name.c_str()) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// Makes <prev> a copy of <path> without ever leaving <prev> half written: a hard link (or, on
// file systems without them, a synced copy) under a temporary name, renamed into place.
void keepPrevious(const std::string& path, const std::string& prev) {
    // Only our own file: a link planted at path must not become the spare copy.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    std::string staging, why;
    if (!linkTemporary(path, prev, staging)) {
        const FileBytes old = readRegularFile(path, kMaxFileBytes);
        // Losing the spare copy is not worth failing the flush for.
        if (!old.ok || !writeTemporary(prev, old.bytes, staging, why)) return;
    }
    if (::rename(staging.c_str(), prev.c_str()) != 0) ::unlink(staging.c_str());
}

// ---- reading ----

std::string checksumOf(const Json& values) {
    // Invalid UTF-8 in a key is replaced, exactly as in the file, so the sum reads back.
    const std::string compact = values.dump(-1, ' ', false, Json::error_handler_t::replace);
    const uLong crc =
        ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(compact.data()),
                static_cast<uInt>(compact.size()));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc & 0xffffffffUL));
    return hex;
}

// One entry, {"type": T, "value": V} and nothing else; false with a reason otherwise.
bool parseEntry(const Json& entry, SettingsStore::Value& out, std::string& why) {
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") ||
        !entry.contains("value")) {
        why = "not a {\"type\", \"value\"} pair";
        return false;
    }
    const Json& type = entry["type"];
    const Json& value = entry["value"];
    const std::string t = type.is_string() ? type.get<std::string>() : std::string();
    if (t == "int") {
        if (!value.is_number_integer()) {
            why = "an int that is not a whole number";
            return false;
        }
        const bool fits =
            value.is_number_unsigned()
                ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                      value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!fits) {
            why = "an int out of the 32-bit range";
            return false;
        }
        out = static_cast<int32_t>(value.get<int64_t>());
    } else if (t == "bool") {
        if (!value.is_boolean()) {
            why = "a bool that is not true or false";
            return false;
        }
        out = value.get<bool>();
    } else if (t == "float") {
        const double d = value.is_number() ? value.get<double>() : NAN;
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
            why = "a float that is not a finite 32-bit number";
            return false;
        }
        out = static_cast<float>(d);
    } else {
        why = "an unknown type";
        return false;
    }
    return true;
}

// Parses a whole file; false with a reason for anything short of a complete, intact store.
bool parseStore(const std::string& bytes, std::map<std::string, SettingsStore::Value>& out,
                std::string& why) {
    if (bytes.empty()) {
        why = "empty file";
        return false;
    }
    // The parser keeps the last of two equal keys; a duplicate is damage, never a choice.
    std::vector<std::set<std::string>> openObjects;
    std::string duplicate;
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == Json::parse_event_t::object_end && !openObjects.empty()) {
            openObjects.pop_back();
        } else if (event == Json::parse_event_t::key && !openObjects.empty() &&
                   !openObjects.back().insert(parsed.get<std::string>()).second &&
                   duplicate.empty()) {
            duplicate = parsed.get<std::string>();
        }
        return true;
    };
    const Json doc = Json::parse(bytes, noteKeys, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    if (!duplicate.empty()) {
        why = "the key " + quotedForLog(duplicate) + " appears twice";
        return false;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (const auto& [field, unused] : doc.items()) {
        if (field != "version" && field != "values" && field != "crc32") {
            why = "unknown field " + quotedForLog(field);
            return false;
        }
    }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<int64_t>() != kFormatVersion) {
        why = "unknown format version";
        return false;
    }
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        why = "no \"values\" object";
        return false;
    }
    if (const auto crc = doc.find("crc32"); crc != doc.end()) {
        if (!crc->is_string() || crc->get<std::string>() != checksumOf(*values)) {
            why = "checksum mismatch";
            return false;
        }
    }
    for (const auto& [key, entry] : values->items()) {
        SettingsStore::Value value;
        if (!parseEntry(entry, value, why)) {
            why = "entry " + quotedForLog(key) + ": " + why;
            return false;
        }
        out[key] = value;
    }
    return true;
}

enum class Loaded { Good, Missing, Damaged };

Loaded readStore(const std::string& path, std::map<std::string, SettingsStore::Value>& out,
                 std::string& why) {
    out.clear();
    const FileBytes file = readRegularFile(path, kMaxFileBytes);
    if (file.missing) return Loaded::Missing;
    if (!file.ok) {
        why = file.error;
        return Loaded::Damaged;
    }
    if (parseStore(file.bytes, out, why)) return Loaded::Good;
    out.clear();
    return Loaded::Damaged;
}

}  // namespace

SettingsStore::SettingsStore(std::string path, Platform* log) : path_(std::move(path)), log_(log) {
    load();
}

SettingsStore::~SettingsStore() {
    flushPending();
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

std::string SettingsStore::refusalFor(const std::string& key) const {
    if (key.size() > kMaxKeyBytes)
        return "a key of " + std::to_string(key.size()) + " bytes (at most " +
               std::to_string(kMaxKeyBytes) + ")";
    if (values_.size() >= kMaxKeys && !values_.count(key))
        return "already " + std::to_string(values_.size()) + " keys (at most " +
               std::to_string(kMaxKeys) + ")";
    return {};
}

void SettingsStore::set(const std::string& key, Value v) {
    const std::string why = refusalFor(key);
    if (!why.empty()) {
        note("settings: not keeping " + quotedForLog(key) + ": " + why);
        return;
    }
    values_[key] = v;
}

void SettingsStore::setIntegerForKey(const std::string& key, int32_t v) {
    set(key, v);
}
void SettingsStore::setBoolForKey(const std::string& key, bool v) {
    set(key, v);
}
void SettingsStore::setFloatForKey(const std::string& key, float v) {
    set(key, v);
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
            // null that would make the whole file unreadable.
            entry["value"] = std::isfinite(f) ? static_cast<double>(f) : 0.0;
        }
        values[key] = std::move(entry);
    }
    const std::string crc = checksumOf(values);
    Json doc = {{"version", kFormatVersion}, {"values", std::move(values)}, {"crc32", crc}};
    // Keys may hold any bytes; invalid UTF-8 is replaced instead of throwing.
    return doc.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

bool SettingsStore::flush() {
    if (deferred_) {
        pending_ = true;
        return true;
    }
    return flushNow();
}

bool SettingsStore::flushPending() {
    return !pending_ || flushNow();
}

void SettingsStore::setFlushDeferred(bool deferred) {
    deferred_ = deferred;
    if (!deferred_) flushPending();
}

bool SettingsStore::refuseFlush(const std::string& why) {
    note("settings: could not save " + path_ + " (" + why + "); values kept in memory");
    return false;
}

bool SettingsStore::flushNow() {
    // A failed write is not retried by itself: the next flush asked for tries again.
    pending_ = false;
    try {
        std::string why;
        if (untrusted_) return refuseFlush("it could not be read at start");
        if (!clearStuckFiles(why)) return refuseFlush(why);
        const std::string bytes = serialize();
        // A file this store would refuse to read back must not replace a readable one.
        if (bytes.size() > kMaxFileBytes)
            return refuseFlush("the values take " + std::to_string(bytes.size()) + " bytes");
        std::string tmp;
        if (!writeTemporary(path_, bytes, tmp, why)) return refuseFlush(why);
        keepPrevious(path_, prevOf(path_));
        std::vector<std::string> notes;
        const bool clear = makeWayFor(path_, notes, why);
        for (const std::string& line : notes) note("settings: " + line);
        if (!clear) {
            ::unlink(tmp.c_str());
            return refuseFlush(why);
        }
        if (::rename(tmp.c_str(), path_.c_str()) != 0) {
            why = "rename: " + errorText();
            ::unlink(tmp.c_str());
            return refuseFlush(why);
        }
        syncFolder(folderOf(path_));
        return true;
    } catch (const std::exception& e) {
        return refuseFlush(e.what());
    }
}

void SettingsStore::reload() {
    flushPending();
    values_.clear();
    stuck_.clear();
    untrusted_ = false;
    load();
}

bool SettingsStore::setAside(const std::string& p, std::string& said) {
    // The numbers of the copies set aside before, oldest (smallest) first.
    const std::string prefix = nameOf(p) + ".corrupt-";
    std::vector<unsigned long long> taken;
    if (DIR* dir = ::opendir(folderOf(p).c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() <= prefix.size() || name.size() > prefix.size() + 18 ||
                name.compare(0, prefix.size(), prefix) != 0 ||
                name.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
                continue;
            taken.push_back(std::stoull(name.substr(prefix.size())));
        }
        ::closedir(dir);
    }
    std::sort(taken.begin(), taken.end());
    // Only the newest copies are kept: without a bound, copies piling up over the years would
    // one day leave no name free, and then no save could be made at all.
    size_t removed = 0;
    while (taken.size() - removed >= kMaxSetAside) {
        if (::unlink((p + ".corrupt-" + std::to_string(taken[removed])).c_str()) != 0) break;
        ++removed;
    }
    const std::string target =
        p + ".corrupt-" + std::to_string(taken.empty() ? 1 : taken.back() + 1);
    if (::rename(p.c_str(), target.c_str()) != 0) {
        said = "could not set it aside as " + target + " (" + errorText() + ")";
        stuck_.push_back(p);
        return false;
    }
    said = "set aside as " + target;
    if (removed > 0)
        said += " (the " + std::to_string(removed) +
                " oldest set-aside copies were removed to keep the last " +
                std::to_string(kMaxSetAside) + ")";
    return true;
}

bool SettingsStore::clearStuckFiles(std::string& why) {
    std::vector<std::string> stuck;
    stuck.swap(stuck_);
    for (const std::string& p : stuck) {
        std::string said;
        if (exists(p) && setAside(p, said)) note("settings: the damaged " + p + " is now " + said);
    }
    if (stuck_.empty()) return true;
    why = "the damaged " + stuck_.front() + " could not be set aside";
    return false;
}

void SettingsStore::removeStrayTemporaries() const {
    // A kill between creating a temporary file and renaming it leaves it behind; the store's
    // own files are complete without it.
    const std::string folder = folderOf(path_);
    const std::string name = nameOf(path_);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        bool ours = false;
        for (const std::string& base : {name, prevOf(name)}) {
            const std::string prefix = base + ".tmp-";
            ours = ours || (entry.size() == prefix.size() + kTempSuffixLength &&
                            entry.compare(0, prefix.size(), prefix) == 0);
        }
        if (!ours) continue;
        const std::string p = folder + "/" + entry;
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(p.c_str());
    }
    ::closedir(dir);
}

void SettingsStore::load() {
    try {
        removeStrayTemporaries();
        const std::string prev = prevOf(path_);
        std::map<std::string, Value> parsed;
        std::string why;
        const Loaded main = readStore(path_, parsed, why);
        if (main == Loaded::Good) {
            values_ = std::move(parsed);
            return;
        }
        // Set a bad file aside whole (never delete it: it may still be recoverable by hand).
        std::string line = "settings: " + path_, said;
        if (main == Loaded::Missing) {
            line += " is missing; ";
        } else {
            setAside(path_, said);
            line += " is unreadable (" + why + "); " + said + "; ";
        }
        const Loaded spare = readStore(prev, parsed, why);
        if (spare == Loaded::Good) {
            values_ = std::move(parsed);
            line += "restored from " + prev;
        } else if (spare == Loaded::Missing) {
            if (main == Loaded::Missing) return;  // a fresh install is not worth a log line
            line += "starting empty";
        } else {
            setAside(prev, said);
            line += "the spare copy " + prev + " is unreadable (" + why + "); " + said +
                    "; starting empty";
        }
        note(line);
    } catch (const std::exception& e) {
        // The files were not judged: saving over them could replace good progress.
        values_.clear();
        untrusted_ = true;
        note(std::string("settings: could not load ") + path_ + " (" + escapedForLog(e.what()) +
             "); starting empty, and saving nothing over it");
    }
}

}  // namespace eng
