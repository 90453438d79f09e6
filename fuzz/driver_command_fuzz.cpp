// The driver's command lines on a launched game: the line syntax, the strict number parsers,
// and every command's argument checks. A refused command must leave the game exactly as it
// was, and every answer must be one line of JSON.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.h"
#include "main/driver/command_syntax.h"
#include "main/driver/driver.h"
#include "main/driver/driver_json.h"

namespace {

constexpr size_t kMaxLines = 32;
// Longer runs of frames are skipped: they only cost time, the parsing is the same.
constexpr double kMaxFramesPerLine = 30;

void checkNumberParsers(const std::string& word) {
    if (auto i = glimmora::parseInteger(word)) {
        if (glimmora::parseInteger(std::to_string(*i)) != i) fuzz::fail("integer round trip");
        auto n = glimmora::parseNumber(word);
        if (!n) fuzz::fail("an integer that is not a number");
        auto i32 = glimmora::parseInt32(word);
        if (i32.has_value() != (*i >= INT32_MIN && *i <= INT32_MAX)) fuzz::fail("int32 range");
    }
    if (auto f = glimmora::parseFloat32(word))
        if (!std::isfinite(*f)) fuzz::fail("a float that is not finite");
    if (auto n = glimmora::parseNumber(word))
        if (!std::isfinite(*n)) fuzz::fail("a number that is not finite");
    if (auto b = glimmora::parseFlag(word))
        if (word != "true" && word != "false" && word != "1" && word != "0") fuzz::fail("flag");
}

// Frames a line would run, as the driver counts them; 0 for commands that run none or one.
double framesOf(const std::vector<std::string>& w) {
    const auto seconds = [](const std::string& s) {
        auto v = glimmora::parseNumber(s);
        return v ? *v * 60 : 0.0;
    };
    if (w[0] == "wait" && w.size() > 1) return seconds(w[1]);
    if (w[0] == "frames" && w.size() > 1) {
        auto v = glimmora::parseNumber(w[1]);
        return v ? *v : 0.0;
    }
    if (w[0] == "drag" && w.size() > 5) return seconds(w[5]);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(fuzz::bytesOf(data, size));
    const std::string folder = fuzz::scratchFolder() + "driver/";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    glimmora::DriverOptions options;
    options.dataFolder = folder;
    options.quietLog = true;
    // A small window: the commands read the same, and screenshots and the software renderer's
    // frame cost a sixteenth.
    options.windowWidth = 192;
    options.windowHeight = 256;
    glimmora::Driver driver(options);

    size_t start = 0;
    for (size_t n = 0; n < kMaxLines && start <= input.size(); ++n) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string line = input.substr(start, end - start);
        start = end + 1;

        const glimmora::SplitLine split = glimmora::splitCommandLine(line);
        for (const std::string& word : split.words) checkNumberParsers(word);
        if (!split.error.empty() && !split.words.empty()) fuzz::fail("words with an error");
        if (!split.words.empty() && framesOf(split.words) > kMaxFramesPerLine) continue;

        const nlohmann::json before = driver.state();
        const nlohmann::json answer = driver.execute(line);
        if (answer.is_null()) {
            if (!split.words.empty() || !split.error.empty())
                fuzz::fail("a command went unanswered");
            continue;
        }
        if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean())
            fuzz::fail("answer without ok");
        const std::string text = glimmora::answerLine(answer);
        if (text.find('\n') != std::string::npos) fuzz::fail("answer of more than one line");
        if (nlohmann::json::parse(text, nullptr, false).is_discarded())
            fuzz::fail("answer is not JSON: " + text);
        if (answer["ok"] == false) {
            if (!answer.contains("error") || !answer["error"].is_string() ||
                answer["error"].get<std::string>().empty())
                fuzz::fail("refusal without a reason");
            // The one refusal after which something changed: the value is in memory, the disk
            // refused it.
            const bool diskRefused =
                answer["error"] == "the value was set but the settings file was not written";
            if (!diskRefused && driver.state() != before)
                fuzz::fail("a refused command changed the game: " + line);
        }
        if (driver.quitRequested()) break;
    }
    return 0;
}
