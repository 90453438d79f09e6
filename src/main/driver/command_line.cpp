// Parsing of the program's options; every bad value is refused with a message naming it.
#include "main/driver/command_line.h"

#include <charconv>
#include <filesystem>

#include "launch/scene_registry.h"
#include "main/driver/command_syntax.h"

namespace glimmora {

namespace {

// Reads the argument words from left to right in one loop, where an option either stores its value
// in the CommandLine or ends the parse with a message in error. The small parsers ahead of it
// judge the form and range of a single value. Checks on combinations wait until the loop is done,
// so they give the same verdict whatever order the options came in. They run one after another and
// the first that fails names the problem, so later checks can lean on what earlier ones ruled out.
constexpr int kMaxWindowSide = 16384;      // pixels
constexpr double kMaxMonkeySeconds = 1e6;  // game time; about eleven days
// The --autoplay and --demo message is built from this number, but the --level message, the usage
// text and the default of CommandLine::lastLevel spell out 20 themselves and have to change with
// it.
constexpr int kLevels = 20;
constexpr double kMaxThinkSeconds = 60;

// "N" or "N-M", levels 1 to 20, N not above M.
bool parseLevels(const std::string& text, int& first, int& last) {
    // With no dash, substr(0, npos) is the whole text and b copies a, so "5" gives 5 to 5 while
    // "3-7" gives 3 and 7. A leading dash leaves an empty first part, which parseInteger refuses.
    const size_t dash = text.find('-');
    auto a = parseInteger(text.substr(0, dash));
    auto b = dash == std::string::npos ? a : parseInteger(text.substr(dash + 1));
    // parseInteger accepts a leading '+', which is not wanted here, so "+3" and "3-+5" are turned
    // away by looking at the characters. Testing a and b first means both parts are known to hold
    // text by then.
    if (!a || !b || text[0] == '+' || (dash != std::string::npos && text[dash + 1] == '+'))
        return false;
    // These three tests together keep both ends within 1 to kLevels, which also makes the
    // narrowing from 64 bits below lossless.
    if (*a < 1 || *b > kLevels || *a > *b) return false;
    // The outputs are written only once the whole text has passed, so a refused text leaves the
    // caller's range as it was.
    first = static_cast<int>(*a);
    last = static_cast<int>(*b);
    return true;
}

// Takes "WxH" with a small x, cut at the first one: "720x1280" gives 720 and 1280, while "1x2x3"
// leaves "2x3" as the height, which is no integer and is refused. The outputs keep their old
// values on refusal.
bool parseWindow(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto pw = parseInteger(text.substr(0, x)), ph = parseInteger(text.substr(x + 1));
    if (!pw || !ph || text[0] == '+' || text[x + 1] == '+') return false;
    // The upper bound is tested on the 64-bit values, before the casts, so a huge number cannot
    // wrap round into a plausible side.
    if (*pw < 1 || *ph < 1 || *pw > kMaxWindowSide || *ph > kMaxWindowSide) return false;
    w = static_cast<int>(*pw);
    h = static_cast<int>(*ph);
    return true;
}

// Reads the seed as unsigned 64 bits itself because parseInteger is signed and ends at
// 9223372036854775807, half the range allowed here. from_chars takes no '+', and no '-' for an
// unsigned type, so both signs are refused.
bool parseSeed(const std::string& text, uint64_t& seed) {
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, seed);
    // The end pointer must reach the end of the text: "12a" parses as 12 but stops at the a, and
    // so fails.
    return !text.empty() && ec == std::errc() && ptr == last;
}

// One to eight ASCII letters, compared by range so that the locale has no say. "en" passes;
// "pt-BR" does not, because of its hyphen.
bool isLanguageCode(const std::string& code) {
    if (code.empty() || code.size() > 8) return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

}  // namespace

// Limits and defaults are written out by hand in this text, so a change to a constant above or to
// a default in CommandLine has to be repeated here.
std::string usageText() {
    return "Usage: glimmora [options]\n"
           "  or:  glimmora --headless --script FILE [options]\n"
           "  or:  glimmora --headless --repl [options]\n"
           "  or:  glimmora --headless --autoplay [LEVELS] [options]\n"
           "  or:  glimmora --headless --monkey SECONDS [options]\n"
           "\n"
           "  --headless          no window; the game runs on the frame clock, driven by text\n"
           "  --script FILE       run the commands of FILE, one answer line each, then exit\n"
           "                      (0 when every command succeeded; stops at the first failure)\n"
           "  --repl              read commands from standard input until end of input or quit\n"
           "  --monkey SECONDS    play SECONDS of game time with random moves, watching for\n"
           "                      faults; one JSON report line (exit 1 when a fault was seen)\n"
           "  --all-levels        with --monkey: every level open, 1000 coins and the rooms'\n"
           "                      skip button first, so the monkey plays every level, room and\n"
           "                      popup\n"
           "  --level N           with --monkey: start in the hall of level N (1 to 20)\n"
           "  --window WxH        window size in pixels given to the launch (default 768x1024)\n"
           "  --data DIR          writable folder: settings store, screenshots\n"
           "                      (default $XDG_DATA_HOME/glimmora or ~/.local/share/glimmora)\n"
           "  --assets DIR        asset folder (default: the pack beside the program, or the\n"
           "                      one installed with it)\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --device-lang CODE  language code the device reports (default en)\n"
           "  --no-launch         do not launch at start; wait for the launch command\n"
           "  --tilt-keys         report a device tilted with the arrow keys, as the window does\n"
           "  --exit-asks         the back key on the splash and the main screen asks before the\n"
           "                      game closes, as the window does\n"
           "  --scene CLASS       the window (or the monkey) starts at that scene after the\n"
           "                      launch (a room, to try it); scripts use the scene command\n"
           "  --autoplay [LEVELS]\n"
           "                      with --headless: the game plays itself through the levels\n"
           "                      (N or N-M, default 1-20), showing its progress and keeping\n"
           "                      pictures; in a fresh folder of its own unless --data is given\n"
           "  --demo [LEVELS]     the same in the window\n"
           "  --no-pictures       the autoplay keeps no pictures of its way\n"
           "  --think S           the autoplay waits S seconds of game time before each action,\n"
           "                      as a slow player does (0 to 60)\n"
           "  --options LIST      the parent's options for this run, comma-separated: relaxed,\n"
           "                      tap, tilt-touch, hints (the others off; saved as the parent's\n"
           "                      corner saves them)\n"
           "  --fps               the window shows its frame rate (F3 shows or hides it)\n"
           "  --help              this text\n"
           "  --version           the game's version\n"
           "\n"
           "Without --headless the game opens in a window; where there is no display, the\n"
           "game plays level 1 by itself, headless (as --headless --autoplay 1).\n"
           "Commands and answers: docs/driver.md.\n";
}

// error is written only on the paths that return nullopt, so the caller should judge by the result
// and not by the text. An option with a value may be repeated, and the last value stays.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine cl;
    // Held apart from cl until --help and --version have been dealt with, so a result returned for
    // those carries repl as false.
    bool repl = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            // Only the first '=' splits, so "--data=/a=b" gives the value "/a=b". An empty value
            // as in "--script=" still counts as given, which is why the options that need text
            // test for an empty one themselves.
            if (size_t eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        // For options that stand alone: "--repl=1" is refused instead of having its value dropped
        // unnoticed.
        auto flag = [&]() {
            if (inlineValue) error = name + " takes no value";
            return !inlineValue;
        };
        // Prefers the value after '='; otherwise it takes the next word and moves i past it, so
        // the loop does not read that word as an option. The word is taken whatever it looks like:
        // "--script --repl" names a file called "--repl".
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (name == "--headless") {
            if (!flag()) return std::nullopt;
            cl.headless = true;
        } else if (name == "--repl") {
            if (!flag()) return std::nullopt;
            repl = true;
        } else if (name == "--no-launch") {
            if (!flag()) return std::nullopt;
            cl.driver.launch = false;
        } else if (name == "--tilt-keys") {
            if (!flag()) return std::nullopt;
            cl.driver.tiltKeys = true;
        } else if (name == "--exit-asks") {
            if (!flag()) return std::nullopt;
            cl.driver.exitAsks = true;
        } else if (name == "--no-pictures") {
            if (!flag()) return std::nullopt;
            cl.pictures = false;
        } else if (name == "--fps") {
            if (!flag()) return std::nullopt;
            cl.showFrameRate = true;
        } else if (name == "--autoplay" || name == "--demo") {
            (name == "--demo" ? cl.demo : cl.autoplay) = true;
            // The levels are optional: a next word that is no option is taken for them.
            if (!inlineValue && i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0)
                inlineValue = args[++i];
            // Without a value the range keeps its defaults, 1 to 20. "--autoplay 3-5" sets 3 and
            // 5, and "--autoplay=" is refused because an empty text is no level.
            if (inlineValue && !parseLevels(*inlineValue, cl.firstLevel, cl.lastLevel)) {
                error = name + " takes levels N or N-M, from 1 to " + std::to_string(kLevels) +
                        " (like 1-20): '" + *inlineValue + "'";
                return std::nullopt;
            }
        } else if (name == "--help" || name == "-h") {
            if (!flag()) return std::nullopt;
            cl.help = true;
        } else if (name == "--version") {
            if (!flag()) return std::nullopt;
            cl.version = true;
        } else if (name == "--script") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--script needs a file name";
                return std::nullopt;
            }
            cl.script = v;
        } else if (name == "--monkey") {
            if (!value(v)) return std::nullopt;
            auto seconds = parseNumber(v);
            // Zero has to be refused here, since a monkey of 0 means no monkey in the checks after
            // the loop.
            if (!seconds || !(*seconds > 0) || *seconds > kMaxMonkeySeconds) {
                error = "--monkey needs seconds of game time, more than 0 and at most 1000000: '" +
                        v + "'";
                return std::nullopt;
            }
            cl.monkey = *seconds;
        } else if (name == "--all-levels") {
            cl.allLevels = true;
        } else if (name == "--level") {
            if (!value(v)) return std::nullopt;
            int first = 0, last = 0;
            // Shares the range parser and then insists on a single level: "7" gives 7 to 7 and
            // passes, "7-8" is refused. A level is at least 1, which leaves 0 free to mean that
            // none was given.
            if (!parseLevels(v, first, last) || first != last) {
                error = "--level needs a level from 1 to 20: '" + v + "'";
                return std::nullopt;
            }
            cl.level = first;
        } else if (name == "--window") {
            if (!value(v)) return std::nullopt;
            if (!parseWindow(v, cl.driver.windowWidth, cl.driver.windowHeight)) {
                error = "--window needs WxH, two whole numbers from 1 to " +
                        std::to_string(kMaxWindowSide) + " (like 720x1280): '" + v + "'";
                return std::nullopt;
            }
        } else if (name == "--data") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--data needs a folder";
                return std::nullopt;
            }
            cl.driver.dataFolder = v;
        } else if (name == "--assets") {
            if (!value(v)) return std::nullopt;
            // With an error code is_directory does not throw on a path it cannot examine; it
            // returns false, and the user gets the same message as for a missing folder. Unlike
            // the data folder, which the driver creates, this one must exist already.
            std::error_code ec;
            if (v.empty() || !std::filesystem::is_directory(v, ec)) {
                error = "--assets: no such folder: '" + v + "'";
                return std::nullopt;
            }
            cl.driver.assetRoot = v;
            cl.assetsGiven = true;
        } else if (name == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseSeed(v, cl.driver.seed)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615: '" + v + "'";
                return std::nullopt;
            }
        } else if (name == "--scene") {
            if (!value(v)) return std::nullopt;
            // Looked up in the scene registry while parsing, so that a misspelt class is answered
            // with the list of those that would be accepted.
            if (!sceneFactory(v)) {
                std::string known;
                for (const std::string& c : sceneClasses())
                    known += (known.empty() ? "" : ", ") + c;
                error = "--scene: unknown scene class '" + v + "' (" + known + ")";
                return std::nullopt;
            }
            cl.scene = v;
        } else if (name == "--think") {
            if (!value(v)) return std::nullopt;
            auto seconds = parseNumber(v);
            // Zero is allowed and equals the default, so "--think 0" also passes the later check
            // that ties --think to the autoplay and the demo.
            if (!seconds || !(*seconds >= 0) || *seconds > kMaxThinkSeconds) {
                error = "--think needs seconds of game time from 0 to 60: '" + v + "'";
                return std::nullopt;
            }
            cl.think = *seconds;
        } else if (name == "--options") {
            if (!value(v)) return std::nullopt;
            std::string why;
            // Stays empty when --options is absent, and the driver then leaves the stored options
            // alone. An empty result from the parser means the list was refused, with the reason
            // in why.
            cl.driver.comfort = parseComfortList(v, why);
            if (!cl.driver.comfort) {
                error = "--options: " + why;
                return std::nullopt;
            }
        } else if (name == "--device-lang") {
            if (!value(v)) return std::nullopt;
            if (!isLanguageCode(v)) {
                error = "--device-lang needs a language code of letters (like en): '" + v + "'";
                return std::nullopt;
            }
            cl.driver.deviceLanguage = v;
        } else {
            // Quotes the word as it was typed, including any "=value" already cut from name. Stray
            // words that belong to no option end up here too.
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
    }
    // Returned before the combination checks, so "--headless --help" works although --headless
    // alone would be refused. A bad option anywhere on the line has still been refused by the
    // loop.
    if (cl.help || cl.version) return cl;
    cl.repl = repl;
    // An empty script and a monkey of 0 stand for "not given"; the loop refused both as values, so
    // the count is exact.
    const int modes = int(cl.repl) + int(!cl.script.empty()) + int(cl.monkey > 0);
    if (modes > 1) {
        error = "--script, --repl and --monkey exclude each other";
        return std::nullopt;
    }
    // Past this check a mode implies --headless, which the checks below rely on.
    if (!cl.headless && (modes > 0 || !cl.driver.launch)) {
        error = "--script, --repl, --monkey and --no-launch need --headless";
        return std::nullopt;
    }
    if (cl.allLevels && cl.monkey == 0) {
        error = "--all-levels is for --monkey";
        return std::nullopt;
    }
    // --level and --scene both choose where the monkey starts, so only one of them can be obeyed.
    if (cl.level > 0 && (cl.monkey == 0 || !cl.scene.empty())) {
        error = "--level is for --monkey, without --scene (the monkey starts in that hall)";
        return std::nullopt;
    }
    if (cl.monkey > 0 && !cl.driver.launch) {
        error = "--monkey launches the game itself: it takes no --no-launch";
        return std::nullopt;
    }
    if (cl.headless && cl.monkey == 0 && !cl.scene.empty()) {
        error =
            "--scene is for the window or --monkey; a script opens a scene with the scene "
            "command";
        return std::nullopt;
    }
    if (cl.autoplay && cl.demo) {
        error = "--autoplay and --demo exclude each other (--autoplay is the headless one)";
        return std::nullopt;
    }
    if (cl.autoplay && (!cl.headless || modes > 0 || !cl.driver.launch)) {
        error = "--autoplay needs --headless, without --script, --repl, --monkey or --no-launch";
        return std::nullopt;
    }
    if (cl.think > 0 && !cl.autoplay && !cl.demo) {
        error = "--think is for --autoplay and --demo";
        return std::nullopt;
    }
    // pictures starts out true, so false here can only come from --no-pictures.
    if (!cl.pictures && !cl.autoplay && !cl.demo) {
        error = "--no-pictures is for --autoplay and --demo";
        return std::nullopt;
    }
    if (cl.showFrameRate && cl.headless) {
        error = "--fps is for the window";
        return std::nullopt;
    }
    // The modes need no test here: they were refused without --headless further up, and --headless
    // is refused with --demo now.
    if (cl.demo && (cl.headless || !cl.scene.empty())) {
        error = "--demo is for the window, without --headless or --scene";
        return std::nullopt;
    }
    // Comes last so that a more particular message wins: "--headless --demo" is told about --demo,
    // not about a missing mode.
    if (cl.headless && modes == 0 && !cl.autoplay) {
        error = "--headless needs --script FILE, --repl, --autoplay or --monkey SECONDS";
        return std::nullopt;
    }
    return cl;
}

}  // namespace glimmora
