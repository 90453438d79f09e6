// The persistent settings store: int, bool and float values by key, kept in one JSON file. A
// write is atomic and durable (temporary file, fsync, rename over the old one, previous good
// copy kept as <path>.prev). A file that cannot be read in full is set aside whole, the last
// good copy is loaded instead, and the game never crashes on it.
//
// The file: {"version":1,"values":{"key":{"type":"int","value":3},...},"crc32":"1a2b3c4d"}.
// "crc32" is zlib's CRC-32 of the "values" object written compactly (no blanks, keys in byte
// order, numbers in their shortest exact form), as 8 lower-case hex digits; a mismatch is
// damage. Files written before the checksum existed have none and still load.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Platform;

class SettingsStore {
  public:
    using Value = std::variant<int32_t, bool, float>;
    // Bounds that keep the file far below the size the store reads back (1 MiB) whatever the
    // keys hold (escaped, a key byte can take six in the file): a key longer, or a new key
    // beyond the count, is refused with one log line and never kept.
    static constexpr size_t kMaxKeyBytes = 256;
    static constexpr size_t kMaxKeys = 512;

    // Loads path if it exists. log (may be null) receives the one line about a set-aside or
    // restored file. A key stored as another type converts: ints and floats to bool by being
    // non-zero, bools to 0 / 1, floats to int by truncation (saturating).
    SettingsStore(std::string path, Platform* log);
    // Writes a flush that is still pending.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int32_t getIntegerForKey(const std::string& key, int32_t def = 0) const;
    bool getBoolForKey(const std::string& key, bool def = false) const;
    float getFloatForKey(const std::string& key, float def = 0.f) const;
    void setIntegerForKey(const std::string& key, int32_t v);
    void setBoolForKey(const std::string& key, bool v);
    void setFloatForKey(const std::string& key, float v);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Empty when a value can be set under key now, otherwise why not.
    std::string refusalFor(const std::string& key) const;

    // Persist every value: at once, or, while flushes are deferred, once at the next
    // flushPending() however many flushes were asked for. Returns false (and logs) when a write
    // made at once was refused by the disk.
    bool flush();
    // Writes every value now, deferred or not. Returns false (and logs) when the disk refused.
    bool flushNow();
    // Writes when a flush was asked for since the last write; false when that write failed.
    bool flushPending();
    bool hasPendingFlush() const { return pending_; }
    // The frame loop defers flushes while it runs, so that the flushes of one frame cost one
    // write. Turning deferral off writes what is pending.
    void setFlushDeferred(bool deferred);

    // Drop in-memory values and read the file again, as a new process would (a pending flush
    // is written first).
    void reload();

    const std::map<std::string, Value>& values() const { return values_; }
    const std::string& path() const { return path_; }

  private:
    void load();
    // Sets the value unless refusalFor says no (then logs why).
    void set(const std::string& key, Value v);
    void note(const std::string& line);
    bool refuseFlush(const std::string& why);
    std::string serialize() const;
    // Renames the file at p to <p>.corrupt-<n>, n one past the highest there, removing the
    // oldest copies beyond the last 100; said gets the words for the
    // log line. When that fails, p is remembered so that no write replaces it.
    bool setAside(const std::string& p, std::string& said);
    // Sets aside again the damaged files that could not be moved at load; false if one stays.
    bool clearStuckFiles(std::string& why);
    void removeStrayTemporaries() const;

    std::string path_;
    Platform* log_;
    std::map<std::string, Value> values_;
    // Damaged files still in place: a write would replace them, so none is made until they
    // have been set aside.
    std::vector<std::string> stuck_;
    // Loading failed in an unforeseen way (out of memory): nothing is known about the files,
    // so none is replaced.
    bool untrusted_ = false;
    bool deferred_ = false;
    bool pending_ = false;
};

}  // namespace eng
