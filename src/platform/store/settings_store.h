// The persistent settings store: int, bool and float values by key. flush() is atomic and
// durable (temporary file, fsync, rename over the old one, previous good copy kept). A corrupt
// file is set aside and never crashes the game.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace eng {

class Platform;

class SettingsStore {
  public:
    using Value = std::variant<int32_t, bool, float>;

    // Loads path if it exists. log (may be null) receives the one line about a set-aside or
    // restored file. A key stored as another type converts: ints and floats to bool by being
    // non-zero, bools to 0 / 1, floats to int by truncation (saturating).
    SettingsStore(std::string path, Platform* log);

    int32_t getIntegerForKey(const std::string& key, int32_t def = 0) const;
    bool getBoolForKey(const std::string& key, bool def = false) const;
    float getFloatForKey(const std::string& key, float def = 0.f) const;
    void setIntegerForKey(const std::string& key, int32_t v);
    void setBoolForKey(const std::string& key, bool v);
    void setFloatForKey(const std::string& key, float v);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Persist every value. Returns false (and logs) when the disk refused.
    bool flush();
    // Drop in-memory values and read the file again.
    void reload();

    const std::map<std::string, Value>& values() const { return values_; }
    const std::string& path() const { return path_; }

  private:
    void load();
    void note(const std::string& line);
    std::string serialize() const;
    // Renames the file at path_ to the first free <path>.corrupt-<n>; empty when it failed.
    std::string setAside() const;
    std::string path_;
    Platform* log_;
    std::map<std::string, Value> values_;
    // The file at path_ is known to be bad and could not be set aside: never make it the
    // spare copy.
    bool mainIsBad_ = false;
};

}  // namespace eng
