// The settings file as the store reads it at start, once as the main file (with a good spare
// copy beside it) and once as the spare copy alone. Whatever it holds: a file that is taken
// writes back and reads again to the same values, a file that is refused is set aside byte for
// byte and the good spare copy is loaded instead, and every log line is one line.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz_support.h"
#include "platform/services/event_log.h"
#include "platform/services/platform.h"
#include "platform/store/settings_store.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, eng::SettingsStore::Value>;

// The spare copy: written by the store itself, so it is good by construction.
std::string goodSpare(const std::string& folder) {
    static const std::string bytes = [&] {
        const std::string path = folder + "spare.json";
        {
            eng::SettingsStore store(path, nullptr);
            store.setIntegerForKey("CoinCollect", 124);
            store.setBoolForKey("IsLocalAppLanguage", true);
            store.setFloatForKey("Scale_Ratio", 0.5f);
            if (!store.flushNow()) fuzz::fail("cannot write the spare copy");
        }
        std::ifstream in(path, std::ios::binary);
        std::string b{std::istreambuf_iterator<char>(in), {}};
        fs::remove(path);
        return b;
    }();
    return bytes;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writing what was loaded must give a file that loads to the same values.
void checkWritesBack(const std::string& path, eng::SettingsStore& store) {
    const Values loaded = store.values();
    if (!store.flushNow()) fuzz::fail("cannot write back what was loaded");
    eng::EventLog events;
    eng::Platform platform(events, "en", fs::path(path).parent_path().string() + "/");
    eng::SettingsStore again(path, &platform);
    if (again.values() != loaded) fuzz::fail("the values written back read differently");
    if (!events.logs.empty()) fuzz::fail("its own file refused: " + events.logs.front().text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(fuzz::bytesOf(data, size));
    const std::string folder = fuzz::scratchFolder() + "store/";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const std::string spare = goodSpare(fuzz::scratchFolder());
    const std::string path = folder + "settings.json";
    Values spareValues;
    {
        fuzz::writeFile(path, spare);
        eng::SettingsStore s(path, nullptr);
        spareValues = s.values();
    }

    for (const bool asMain : {true, false}) {
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        fuzz::writeFile(asMain ? path : path + ".prev", input);
        if (asMain) fuzz::writeFile(path + ".prev", spare);
        eng::EventLog events;
        eng::Platform platform(events, "en", folder);
        eng::SettingsStore store(path, &platform);
        fuzz::checkLogLines(events);
        const std::string refusedAs = (asMain ? path : path + ".prev") + ".corrupt-1";
        const bool refused = fs::exists(refusedAs);
        if (refused) {
            if (readAll(refusedAs) != input) fuzz::fail("the refused file was not kept whole");
            if (events.logs.size() != 1) fuzz::fail("a refusal not said in one line");
            if (asMain && store.values() != spareValues) fuzz::fail("the spare copy not loaded");
            if (!asMain && !store.values().empty()) fuzz::fail("values from a refused file");
        }
        checkWritesBack(path, store);
    }
    return 0;
}
