// Scratch folder and engine of a fuzz process.
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/services/event_log.h"
#include "platform/services/log_text.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::string makeScratch() {
    // run_target.sh gives a folder of its own, which it removes even after a crash.
    const char* given = std::getenv("GLIMMORA_FUZZ_SCRATCH");
    const fs::path base = given && *given                   ? fs::path(given)
                          : ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                            : fs::temp_directory_path();
    std::string tmpl = (base / "glimmora-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) fail("cannot make a scratch folder in " + base.string());
    std::string root = tmpl + "/";
    fs::create_directories(root + "data");
    static const std::string removeAtExit = root;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(removeAtExit, ec);
    });
    return root;
}

}  // namespace

const std::string& scratchFolder() {
    static const std::string root = makeScratch();
    return root;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write " + path);
}

eng::EngineOptions quietOptions() {
    eng::EngineOptions options;
    options.assetRoot = scratchFolder();
    options.writablePath = scratchFolder() + "data/";
    options.quietLog = true;
    return options;
}

eng::Engine& quietEngine() {
    // A new one for every input: nothing an earlier input cached (textures by name, reported
    // images) can change how this one runs, and a crash replays from its input alone.
    static std::unique_ptr<eng::Engine> engine;
    engine.reset();
    engine = std::make_unique<eng::Engine>(quietOptions());
    return *engine;
}

bool isLogLine(const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos) return false;
    try {
        (void)nlohmann::json(text).dump();  // refuses text that is not valid UTF-8
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

void checkLogLines(const eng::EventLog& events) {
    for (const eng::LogEvent& e : events.logs)
        if (!isLogLine(e.text))
            fail("a log line that is not one line of text: " + eng::quotedForLog(e.text, 200));
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz expectation broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz
