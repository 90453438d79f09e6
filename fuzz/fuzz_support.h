// Shared pieces of the fuzz targets: a scratch folder of the process's own (on /dev/shm where
// there is one, so the loaders that read files cost no disk) and a quiet engine per input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {
class Engine;
class EventLog;
struct EngineOptions;
}  // namespace eng

namespace fuzz {

// Ends with '/'; made at the first call, removed when the process exits normally.
const std::string& scratchFolder();

// Replaces the file at path (inside the scratch folder) with the bytes.
void writeFile(const std::string& path, std::string_view bytes);

inline std::string_view bytesOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The options of a fuzz engine: the scratch folder as its asset root, "data/" under it as its
// writable folder, quiet on standard error.
eng::EngineOptions quietOptions();

// A fresh engine for this input (the one of the previous input is released), with the
// scratch folder as its asset root and a "data/" folder under it as its writable folder,
// quiet on standard error.
eng::Engine& quietEngine();

// A log line as the log keeps it: one line of valid UTF-8, whatever bytes the file held.
bool isLogLine(const std::string& text);
// Fails on the first log line of the engine's events that is not one.
void checkLogLines(const eng::EventLog& events);

// Stops the run with a message naming the broken expectation (libFuzzer keeps the input).
[[noreturn]] void fail(const std::string& what);

}  // namespace fuzz
