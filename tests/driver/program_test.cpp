// The real program: `glimmora --headless --script FILE` and `--repl`, its exit statuses, its
// refusal of bad options, the pure-JSON standard output, and run-to-run determinism.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "driver_test_support.h"
#include "platform/engine.h"
#include "platform/store/settings_store.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

// Starts the built game as a child process through the shell and checks its exit status, its
// standard output, its standard error and the files it leaves behind. A test builds an argument
// string, runProgram or runScript turns it into a ProgramRun, and answers parses the captured
// lines where the run speaks the JSON protocol. The autoplay tests compare plain text lines and
// then open the saved settings file. Folders come from TempFolder objects, which have to stay in
// scope until the last check that reads from them. One test also keeps a Driver alive in the test
// process, so that child processes meet a folder already in use.
struct ProgramRun {
    // Stays -1 when the pipe could not be opened or the shell did not exit normally. Exit statuses
    // run from 0 to 255, so -1 cannot be mistaken for one.
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::string err;                 // standard error
};

// A file that cannot be opened gives an empty string, not an error, so callers see a missing file
// as empty content.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the program with the arguments (already quoted for the shell) and, when given, the text
// on its standard input.
ProgramRun runProgram(const TempFolder& folder, const std::string& args,
                      const std::string& input = "", const std::string& env = "") {
    // The path is joined without a separator, so it has to end in a slash. Both files stay in the
    // folder after the run, which matters to tests that list its contents, and a second run in the
    // same folder overwrites them.
    const std::string inFile = folder.path() + "stdin.txt", errFile = folder.path() + "stderr.txt";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // shell opens the file. With no input the file is empty and the program meets end of input at
    // once instead of waiting on the terminal of the test run.
    std::ofstream(inFile) << input;
    // No window, even where there is a display: the demo must stay headless.
    const std::string command = env + " SDL_VIDEODRIVER=dummy '" + GLIMMORA_BUILD_DIR "glimmora' " +
                                args + " <'" + inFile + "' 2>'" + errFile + "'";
    ProgramRun run;
    // The pipe carries standard output only. Standard error goes to a file, so there is no second
    // pipe that could fill up and block the child while this one is being read.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    char buffer[4096];
    // Reads until end of file before pclose, because a child with more output than the pipe holds
    // would otherwise be stuck or cut off. Appending by count keeps zero bytes too.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit status itself: a program ending with 2 has to be
    // unpacked with WEXITSTATUS to yield 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    // A last line without a newline still counts as a line. An empty line in the output is kept as
    // an empty string, which answers would then report as not JSON.
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    // Read only after pclose has waited for the child, so the file is complete.
    run.err = readFile(errFile);
    return run;
}

// Writes the script into its own folder and runs it headless with a fresh writable folder.
ProgramRun runScript(const std::string& script, const std::string& options = "") {
    // The script and the redirected streams live in one folder and the game's data in the other,
    // so the files of the test never mix with those of the game.
    TempFolder scratch, data;
    const std::string file = scratch.path() + "script.txt";
    std::ofstream(file) << script;
    return runProgram(scratch,
                      "--headless --script '" + file + "' --data '" + data.path() + "' " + options);
}

// Every line of standard output is one JSON answer.
std::vector<json> answers(const ProgramRun& run) {
    std::vector<json> out;
    for (const std::string& line : run.lines) {
        // With exceptions turned off, bad text gives a discarded value instead of a throw. It is
        // still appended, so that index i here stays the answer on output line i.
        json parsed = json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON on stdout: " << line;
        out.push_back(parsed);
    }
    return out;
}

// The comment and the blank line have no answer, so the five lines of the script give three: wait
// at index 0, state at 1, log at 2.
TEST(Program, LaunchScriptShowsTheSplash) {
    const ProgramRun run = runScript("# the launch\nwait 1\nstate\n\nlog\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto a = answers(run);
    ASSERT_EQ(a.size(), 3u);
    // One second of game time is 60 frames, counted from the launch.
    EXPECT_EQ(a[0]["frame"], 60);
    EXPECT_EQ(a[1]["running"], "SplashActivity");
    EXPECT_EQ(a[1]["store"]["Scale_Ratio"], 1.0);
    EXPECT_EQ(a[1]["store"]["Ad_Gravity_Bottom"], true);
    std::vector<std::string> methods;
    for (const json& call : a[2]["java"]) methods.push_back(call["method"]);
    const auto tracker = std::find(methods.begin(), methods.end(), "setTrackerWithTrackingId");
    const auto language = std::find(methods.begin(), methods.end(), "call_multilang");
    // Both calls must be found before their order is compared: a missing language call would be
    // end(), and any tracker position compares less than that.
    ASSERT_NE(tracker, methods.end());
    ASSERT_NE(language, methods.end());
    EXPECT_LT(tracker, language);
}

// The window has other proportions than the default one, yet the tap is given in the same design
// units as in the other scripts. Each of the four commands answers once, so the state is at index
// 3.
TEST(Program, TapInDesignUnitsOnATallWindowOpensTheMainScreen) {
    const ProgramRun run = runScript("wait 1\ntap 398 177\nwait 1\nstate\n", "--window 720x1280");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto a = answers(run);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[3]["running"], "Main_screen");
    EXPECT_EQ(a[3]["globals"]["I5_Width"], 0);
    EXPECT_EQ(a[3]["globals"]["I5_Height"], 0);
}

// The two keys are stored while the game is not yet launched, and the launch then picks them up:
// the stored 19 comes back as LanguageID. A launch by the program itself would come too early, and
// the launch line would then be refused.
TEST(Program, NoLaunchLetsTheScriptPresetKeys) {
    const ProgramRun run = runScript(
        "store-set IsLocalAppLanguage bool true\nstore-set MyMultiLanguageID int 19\n"
        "launch\nwait 0.1\nstate\n",
        "--no-launch");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto a = answers(run);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[4]["globals"]["LanguageID"], 19);
}

// The refused wait has an answer of its own, so there are two: the first wait and the refusal. The
// frames and state lines after it are not run.
TEST(Program, ScriptStopsAtTheFirstFailureWithStatusOne) {
    const ProgramRun run = runScript("wait 0.5\nwait later\nframes 10\nstate\n");
    EXPECT_EQ(run.status, 1);
    const auto a = answers(run);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1]["ok"], false);
}

// Whole output lines are compared, not parsed values. Each run has its own data folder, so a
// folder path or a clock time in an answer would break the equality just as a different random
// choice would.
TEST(Program, SameSeedAndScriptGiveTheSameState) {
    const std::string script =
        "wait 1\ndrag 100 100 600 800 0.3\ntap 398 177\nwait 2\nstate\nlog\n";
    const ProgramRun first = runScript(script, "--seed 7");
    const ProgramRun second = runScript(script, "--seed 7");
    ASSERT_EQ(first.status, 0) << first.err;
    // Six commands give six lines: wait, drag, tap, wait, state, log. This also keeps two empty
    // outputs from passing as equal, and puts the state at index 4.
    ASSERT_EQ(first.lines.size(), 6u);
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(answers(first)[4]["running"], "Main_screen");
}

// Unlike a script, the REPL goes on after the refused line and still ends with status 0. The note
// has no answer and the frames after quit are not run, which leaves four answers: frames, the
// refusal, state, quit.
TEST(Program, ReplReadsStandardInputUntilQuit) {
    TempFolder data;
    const ProgramRun run = runProgram(data, "--headless --repl --data '" + data.path() + "'",
                                      "frames 2\nbogus\n# note\nstate\nquit\nframes 5\n");
    EXPECT_EQ(run.status, 0) << run.err;
    const auto a = answers(run);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[1]["ok"], false);
    // Still 2, so the refused command between the two ran no frames.
    EXPECT_EQ(a[2]["frame"], 2);
    EXPECT_EQ(a[3], json({{"ok", true}}));
}

// The input has no newline at its end, so this also shows that an unfinished last line is run
// before the program stops.
TEST(Program, ReplEndsAtEndOfInput) {
    TempFolder data;
    const ProgramRun run =
        runProgram(data, "--headless --repl --data '" + data.path() + "'", "frames 1");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines.size(), 1u);
}

TEST(Program, BadOptionsAreRefusedWithStatusTwo) {
    // The rows cover unknown options, missing modes, modes that exclude each other, and values out
    // of range or badly formed. Limits are tried from just outside: levels run from 1 to 20, so 0
    // and 21 are refused, and a range such as 5-3 may not run backwards. In relaxed,,tap the empty
    // name between the commas is refused, although an entirely empty list is accepted elsewhere in
    // these tests.
    const char* cases[] = {
        "--bogus",
        "--headless",
        "--headless --repl --script x.txt",
        "--repl",
        "--script x.txt",
        "--no-launch",
        "--headless --script /no/such/script.txt",
        "--headless --repl --window 0x5",
        "--headless --repl --window 720",
        "--headless --repl --window 720x1280x3",
        "--headless --repl --seed -1",
        "--headless --repl --seed",
        "--headless --repl --device-lang 12",
        "--headless --repl --assets /no/such/folder",
        "--headless --repl --data ''",
        "--headless --repl extra",
        "--headless=yes --repl",
        "--scene NoSuchRoom",
        "--headless --repl --scene MixerView",
        "--autoplay",
        "--headless --autoplay 0",
        "--headless --autoplay 21",
        "--headless --autoplay 5-3",
        "--headless --autoplay 1-",
        "--headless --autoplay two",
        "--headless --autoplay --repl",
        "--headless --autoplay --no-launch",
        "--headless --demo",
        "--demo --scene Hall",
        "--demo 1 --autoplay 1",
        "--headless --repl --fps",
        "--headless --repl --no-pictures",
        "--headless --autoplay 1 --monkey 10",
        "--headless --monkey 0",
        "--headless --monkey -5",
        "--headless --monkey abc",
        "--headless --monkey",
        "--headless --monkey 10 --repl",
        "--headless --monkey 10 --no-launch",
        "--headless --monkey 10 --scene NoSuchRoom",
        "--monkey 10",
        "--headless --monkey 10 --level 0",
        "--headless --monkey 10 --level 21",
        "--headless --monkey 10 --level 3-4",
        "--headless --monkey 10 --level",
        "--headless --monkey 10 --level 3 --scene Hall",
        "--headless --repl --level 3",
        "--headless --repl --options bogus",
        "--headless --repl --options relaxed,,tap",
        "--headless --repl --options Relaxed",
        "--headless --repl --options",
        "--headless --repl --think 3",
        "--headless --autoplay 1 --think -1",
        "--headless --autoplay 1 --think 61",
        "--headless --autoplay 1 --think soon",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        TempFolder folder;
        const ProgramRun run = runProgram(folder, args);
        EXPECT_EQ(run.status, 2);
        // A refusal is plain text, so it must stay off standard output, where a reader expects
        // JSON.
        EXPECT_TRUE(run.lines.empty());
        EXPECT_NE(run.err.find("glimmora: "), std::string::npos) << run.err;
    }
}

// The time is 61 seconds, just past a minute, so that at least one of the progress lines checked
// at the end is due.
TEST(Program, TheMonkeyPlaysItsTimeAndReportsInOneLine) {
    TempFolder data;
    const ProgramRun run = runProgram(
        data, "--headless --monkey 61 --seed 4 --scene Hall --data '" + data.path() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    const json report = json::parse(run.lines[0], nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.lines[0];
    EXPECT_EQ(report["ok"], true) << report.dump(1);
    EXPECT_EQ(report["seed"], 4);
    // A lower bound rather than an equality, so a run that ends a little past the time asked for
    // still passes.
    EXPECT_GE(report["time"].get<double>(), 61.0);
    // The default of 0 turns a scene missing from the report into an ordinary failure of the
    // comparison.
    EXPECT_GT(report["scenes"].value("Hall", 0), 0);
    EXPECT_TRUE(report["store"].is_object());
    // Its progress goes to standard error, a line a minute of game time.
    EXPECT_NE(run.err.find(" s of 61 s played, in "), std::string::npos) << run.err;
}

TEST(Program, TheMonkeyStartsInTheHallOfTheLevelGiven) {
    TempFolder data;
    const ProgramRun run = runProgram(
        data, "--headless --monkey 2 --all-levels --level 14 --data '" + data.path() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    const json report = json::parse(run.lines[0], nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.lines[0];
    // The whole object is compared, so entering the hall of any other level, or this one twice,
    // would fail. Two seconds of play keep the run to its starting hall.
    EXPECT_EQ(report["halls"], json({{"14", 1}})) << report.dump(1);
    EXPECT_EQ(report["store"]["SkipBtnTrue"], 1) << report.dump(1);
}

TEST(Program, HelpDescribesTheOptions) {
    TempFolder folder;
    const ProgramRun run = runProgram(folder, "--help");
    EXPECT_EQ(run.status, 0);
    std::string all;
    // Joined into one text because an option may stand anywhere in the help. Only standard output
    // is searched, so help printed to standard error would not count.
    for (const auto& l : run.lines) all += l + "\n";
    for (const char* option :
         {"--headless", "--script", "--repl", "--window", "--data", "--assets", "--seed",
          "--device-lang", "--no-launch", "--tilt-keys", "--scene", "--autoplay", "--demo",
          "--monkey", "--version", "--options", "--think", "--all-levels", "--level"})
        EXPECT_NE(all.find(option), std::string::npos) << option;
}

// Each run asks for the state as its first command, so what it reports is what the launch left in
// the store.
TEST(Program, TheParentsOptionsAreSetInTheirOwnKeysBeforeTheLaunch) {
    struct Case {
        const char* options;
        bool relaxed, tap, tilt, hints;
    };
    // Both spellings are tried, with a space and with an equals sign. The empty list differs from
    // no option at all: it writes all four keys as false, while the run after the loop finds none
    // of them in the store.
    const Case cases[] = {
        {"--options tap,hints", false, true, false, true},
        {"--options=relaxed,tilt-touch,tap,hints", true, true, true, true},
        {"--options ''", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const ProgramRun run = runScript("state\n", c.options);
        ASSERT_EQ(run.status, 0) << run.err;
        const json store = answers(run).at(0)["store"];
        EXPECT_EQ(store["ParentRelaxedPatience"], c.relaxed);
        EXPECT_EQ(store["ParentTapToMove"], c.tap);
        EXPECT_EQ(store["ParentTiltByTouch"], c.tilt);
        EXPECT_EQ(store["ParentHintsEveryTime"], c.hints);
    }
    // Untouched, no key of theirs is written.
    const json store = answers(runScript("state\n")).at(0)["store"];
    for (const char* key :
         {"ParentRelaxedPatience", "ParentTapToMove", "ParentTiltByTouch", "ParentHintsEveryTime"})
        EXPECT_FALSE(store.contains(key)) << key;
}

// The line must match as a whole, so a changed word, number or space in the program's messages
// fails the tests that use this.
bool hasLine(const ProgramRun& run, const std::string& line) {
    return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
}

// Looks only for the start of the PNG signature at position 0; it does not decode the picture. A
// missing file reads as empty and so gives false.
bool isPng(const std::string& path) {
    return readFile(path).rfind("\x89PNG", 0) == 0;
}

// A missing or broken file gives a discarded value; indexing that by key throws, which fails the
// calling test.
json savedProgress(const TempFolder& data) {
    return json::parse(readFile(data.path() + "settings.json"), nullptr, false);
}

// The same result is checked twice, in the printed line and in the saved file: 3 stars and 30
// coins. Winning level 1 opens the next one, so EnableLevel is 2.
TEST(Program, HeadlessAutoplayWinsLevelOneAndKeepsPicturesOfItsWay) {
    TempFolder data;
    const ProgramRun run = runProgram(data, "--headless --autoplay 1 --data '" + data.path() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(hasLine(run, "level 1: 1 customer"));
    EXPECT_TRUE(hasLine(run, "level 1: customer served (1 of 1)"));
    EXPECT_TRUE(hasLine(run,
                        "level 1: won, 3 stars, progress 100 %, 1 of 1 customers served, "
                        "30 coins earned, 30 in all"));
    const std::string pictures = data.path() + "pictures";
    EXPECT_TRUE(hasLine(run, "autoplay: pictures of the way in " + pictures));
    for (const char* file : {"01-splash.png", "02-main-screen.png", "03-level-map.png",
                             "06-result.png", "07-level-map-end.png"})
        EXPECT_TRUE(isPng(pictures + "/" + file)) << file;
    // Each saved key holds an object whose value field carries the setting, hence the two steps of
    // indexing below.
    const json store = savedProgress(data)["values"];
    EXPECT_EQ(store["StarCount1"]["value"], 3);
    EXPECT_EQ(store["EnableLevel"]["value"], 2);
    EXPECT_EQ(store["CoinCollect"]["value"], 30);
}

// The word is searched for anywhere in a line, including the printed data folder, so a temporary
// folder with that word in its path would fail the test as well.
TEST(Program, AutoplayWithoutPicturesKeepsNone) {
    TempFolder data;
    const ProgramRun run =
        runProgram(data, "--headless --autoplay 1 --no-pictures --data '" + data.path() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(hasLine(run, "level 1: customer served (1 of 1)"));
    for (const std::string& line : run.lines)
        EXPECT_EQ(line.find("pictures"), std::string::npos) << line;
    EXPECT_FALSE(std::filesystem::exists(data.path() + "pictures"));
}

// The data folder is new, so nothing was won before level 3, and the run must still be able to
// start there without playing level 1.
TEST(Program, AutoplayFromALaterLevelFindsTheLevelsBeforeItOpen) {
    TempFolder data;
    const ProgramRun run =
        runProgram(data, "--headless --autoplay 3-4 --seed 5 --data '" + data.path() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    int won = 0;
    for (const std::string& line : run.lines) {
        // Each comparison adds 0 or 1, so the total is 2 when each of the two levels prints its
        // winning line once. A level won twice could hide one not won, but the saved EnableLevel
        // of 5 also requires level 4 to be done.
        won += line.rfind("level 3: won", 0) == 0;
        won += line.rfind("level 4: won", 0) == 0;
        EXPECT_NE(line.rfind("level 1:", 0), 0u) << line;
    }
    EXPECT_EQ(won, 2);
    EXPECT_TRUE(hasLine(run, "autoplay: saved progress in " + data.path()));
    EXPECT_EQ(savedProgress(data)["values"]["EnableLevel"]["value"], 5);
}

// HOME and TMPDIR point into two separate folders and XDG_DATA_HOME is empty, so the test can tell
// where the progress went without touching the real home of whoever runs it.
TEST(Program, AutoplayWithoutADataFolderLeavesThePlayersOwnProgressAlone) {
    TempFolder home, tmp;
    const ProgramRun run =
        runProgram(home, "--headless --autoplay 1", "",
                   "HOME='" + home.path() + "' XDG_DATA_HOME= TMPDIR='" + tmp.path() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(home.path() + ".local/share/glimmora"));
    // The prefix is 28 characters long, so the rest of the line is the folder. If the line is
    // missing this stays empty and the check on the prefix below fails.
    std::string folder;
    for (const std::string& line : run.lines)
        if (line.rfind("autoplay: saved progress in ", 0) == 0) folder = line.substr(28);
    EXPECT_EQ(folder.rfind(tmp.path() + "glimmora-autoplay-", 0), 0u) << folder;
    EXPECT_TRUE(std::filesystem::exists(folder + "settings.json")) << folder;
}

// The dummy video driver that runProgram sets is what makes the program find no display here. It
// then says so on standard error and plays as the headless autoplay of level 1 does, with the same
// result line.
TEST(Program, WithoutHeadlessOrADisplayTheGamePlaysLevelOneByItself) {
    TempFolder data;
    const ProgramRun run = runProgram(data, "--data '" + data.path() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("no display here, so this is the headless demo"), std::string::npos)
        << run.err;
    EXPECT_TRUE(hasLine(run,
                        "level 1: won, 3 stars, progress 100 %, 1 of 1 customers served, "
                        "30 coins earned, 30 in all"));
    EXPECT_TRUE(hasLine(run,
                        "autoplay: more levels: glimmora --headless --autoplay 1-20 "
                        "(./play.sh --headless --autoplay 1-20)"));
}

}  // namespace
}  // namespace glimmora::testing

namespace glimmora::testing {
namespace {

// A second copy of the game on a folder another one plays on: whatever it was asked to do, it
// says so on standard error, ends with status 2 and writes nothing there; the first plays on
// and keeps what it won.
TEST(Program, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesTheFirstsProgressAlone) {
    TempFolder scratch, data;
    // Lives in the test process until the end of the test and so holds the data folder through all
    // the runs below. It is declared after the folder and therefore destroyed before it.
    Driver first(optionsIn(data));
    ok(first, "store-set CoinCollect int 500");
    ok(first, "store-set EnableLevel int 7");
    // Taken after both settings are stored. The comparison in the loop is byte for byte, so even a
    // rewrite with the same values in another order would be noticed.
    const std::string before = readFile(data.path() + "settings.json");
    const std::string script = scratch.path() + "script.txt";
    // If it were run, this script would set 500 coins to 0 and level 7 back to 1, so any write by
    // the second copy would show.
    std::ofstream(script) << "store-set CoinCollect int 0\nstore-set EnableLevel int 1\n";
    const std::string on = " --data '" + data.path() + "'";
    // One entry for each way to start: script, REPL, autoplay, monkey, and last the folder alone,
    // which is the plain game without options.
    for (const std::string& args :
         {"--headless --script '" + script + "'" + on, "--headless --repl" + on,
          "--headless --autoplay 1" + on, "--headless --monkey 5" + on, on}) {
        SCOPED_TRACE(args);
        // The input matters to the REPL entry, which would reset the coins if it read it.
        const ProgramRun second = runProgram(scratch, args, "store-set CoinCollect int 0\n");
        EXPECT_EQ(second.status, 2) << second.err;
        EXPECT_NE(second.err.find("another copy of the game is playing on the data folder " +
                                  data.path()),
                  std::string::npos)
            << second.err;
        // The message is evaluated only when the check fails, which means there is a first line to
        // show.
        EXPECT_TRUE(second.lines.empty()) << second.lines.front();
        EXPECT_EQ(readFile(data.path() + "settings.json"), before);
    }
    // The first copy can still store a setting after five refused starts, and its level is still
    // 7, not the 1 of the script.
    ok(first, "store-set CoinCollect int 530");
    EXPECT_EQ(first.engine().store().getIntegerForKey("EnableLevel"), 7);
}

}  // namespace
}  // namespace glimmora::testing

namespace glimmora::testing {
namespace {

// What the environment names as folders: a relative XDG_DATA_HOME is ignored (the XDG rules),
// a HOME that is no absolute folder leaves no default, said in one line with status 2; never
// a folder relative to wherever the game was started.
TEST(Program, TheDataFolderComesOnlyFromAbsoluteFoldersOfTheEnvironment) {
    struct Case {
        const char* what;
        std::string env;  // for the shell, XDG_DATA_HOME and HOME
        int status;
        // The full path with its closing slash: under the XDG folder in the first case, under the
        // home folder in the next two. An empty string marks the cases that must be refused.
        std::string folder;  // where the progress lands, under the home folder ("" for none)
    };
    TempFolder home, xdg;
    const std::string h = home.path(), x = xdg.path();
    // The last case is a shell command of its own and ends in a semicolon, because a prefix of
    // assignments can empty a variable but not remove it. The others are such prefixes and apply
    // only to the program.
    const Case cases[] = {
        {"both absolute", "XDG_DATA_HOME='" + x + "' HOME='" + h + "'", 0, x + "glimmora/"},
        {"a relative XDG_DATA_HOME", "XDG_DATA_HOME=rel HOME='" + h + "'", 0,
         h + ".local/share/glimmora/"},
        {"an empty XDG_DATA_HOME", "XDG_DATA_HOME= HOME='" + h + "'", 0,
         h + ".local/share/glimmora/"},
        {"a relative HOME", "XDG_DATA_HOME=rel HOME=rel", 2, ""},
        {"an empty HOME", "XDG_DATA_HOME= HOME=", 2, ""},
        {"no HOME at all", "unset XDG_DATA_HOME HOME;", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new working folder for each case, so that anything written relative to it can be found
        // by listing it.
        TempFolder cwd;
        const std::string script = cwd.path() + "script.txt";
        std::ofstream(script) << "store-set CoinCollect int 42\n";
        const ProgramRun run =
            runProgram(cwd, "--headless --script '" + script + "'", "",
                       "cd '" + cwd.path() + "' && " + c.env + (c.env.back() == ';' ? "" : " "));
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.folder.empty()) {
            EXPECT_NE(run.err.find("glimmora: no data folder: neither XDG_DATA_HOME nor HOME names "
                                   "an absolute folder; give one with --data DIR"),
                      std::string::npos)
                << run.err;
        } else {
            EXPECT_NE(readFile(c.folder + "settings.json").find("CoinCollect"), std::string::npos);
            // The second and third cases save to the same place. Without this removal the file of
            // the second would satisfy the check of the third.
            std::filesystem::remove_all(c.folder);
        }
        // Only the script and the two stream files of runProgram may be there. A folder named rel
        // would mean that a relative value had been used. The names are sorted because a directory
        // is listed in no fixed order.
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(cwd.path()))
            left.push_back(e.path().filename());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"script.txt", "stderr.txt", "stdin.txt"}));
    }
}

// The autoplay's own folder goes under TMPDIR when that is an absolute folder, else under
// /tmp (said once when TMPDIR named something else); never an abort.
TEST(Program, AutoplayWithABadTmpdirPlaysInAFolderUnderTmp) {
    TempFolder scratch;
    // A path that is absolute and exists but is no folder, which tells a check for existence apart
    // from a check for a folder.
    const std::string file = scratch.path() + "a-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        std::string tmpdir;
        bool said;
    };
    // A plain file, a missing folder and a relative name are each reported. An empty value counts
    // as not set, so it falls back to /tmp without a word.
    const Case cases[] = {
        {file, true}, {scratch.path() + "missing", true}, {"relative", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir);
        const ProgramRun run = runProgram(scratch, "--headless --autoplay 1 --no-pictures", "",
                                          "TMPDIR='" + c.tmpdir + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        std::string folder;
        for (const std::string& line : run.lines)
            if (line.rfind("autoplay: saved progress in ", 0) == 0) folder = line.substr(28);
        EXPECT_EQ(folder.rfind("/tmp/glimmora-autoplay-", 0), 0u) << folder;
        EXPECT_TRUE(std::filesystem::exists(folder + "settings.json")) << folder;
        // Compares whether the message was found with whether it was due, so the one check covers
        // both the cases that must say it and the one that must not.
        EXPECT_EQ(run.err.find("TMPDIR '" + c.tmpdir +
                               "' is not an absolute path to a folder; "
                               "using /tmp") != std::string::npos,
                  c.said)
            << run.err;
        // This folder is in the real /tmp, outside any TempFolder, so the test removes it itself.
        // The name comes from the program's output, and the prefix is checked again so that an
        // empty or unexpected path is not deleted.
        if (folder.rfind("/tmp/glimmora-autoplay-", 0) == 0) std::filesystem::remove_all(folder);
    }
}

}  // namespace
}  // namespace glimmora::testing
