// What a headless driver is built with: the window it reports to the game, the folders, the
// seed and device language, and the hooks that later back-ends plug in (screenshots).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/comfort_options.h"

namespace eng {
class Engine;
class DataFolderLock;
class SettingsStore;
}  // namespace eng

namespace glimmora {

// Draws the current frame and saves it as a PNG at path. Returns an empty string on success,
// otherwise why it failed. Left empty, the driver uses the software renderer's.
using ScreenshotHook = std::function<std::string(eng::Engine& engine, const std::string& path)>;

struct DriverOptions {
    std::string assetRoot = GLIMMORA_DEFAULT_ASSETS;  // ends with '/' (added when missing)
    std::string dataFolder;  // writable folder; empty: the per-user data folder
    uint64_t seed = 1;
    std::string deviceLanguage = "en";
    int windowWidth = 768;  // pixels
    int windowHeight = 1024;
    bool launch = true;     // launch while constructing (false: wait for `launch`)
    bool quietLog = false;  // keep the engine's log lines off standard error
    bool tiltKeys = false;  // the platform says the device is tilted with keys, as a desktop's
    bool exitAsks = false;  // the platform asks before the game closes, as a desktop's does
    // The parent's options, written to their settings keys before the launch (each listed one
    // on, the others off); nullopt leaves the keys as the data folder has them.
    std::optional<ComfortSet> comfort;
    ScreenshotHook screenshot;
};

// ($XDG_DATA_HOME or ~/.local/share)/glimmora/, with a trailing '/'; empty when neither
// XDG_DATA_HOME nor HOME is an absolute path (relative ones are ignored).
std::string defaultDataFolder();
// What to say when there is no default data folder and none was given.
extern const char* const kNoDataFolderText;

// The value of an environment variable when it is an absolute path (with a trailing '/');
// empty when it is unset, empty or relative.
std::string absoluteFolderIn(const char* variable);

// Sets the parent's options' keys as the set says, as the parent's corner would, and flushes.
void writeComfort(eng::SettingsStore& store, const ComfortSet& set);

// What a second copy of the game says when another one holds its data folder.
std::string dataFolderBusyText(const eng::DataFolderLock& lock);

}  // namespace glimmora
