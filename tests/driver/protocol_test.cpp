// The protocol: refused commands change nothing, comments and blank lines have no answer,
// every command answers exactly one JSON line, scripts stop at the first failure.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <utility>
#include <vector>

#include "driver_test_support.h"
#include "main/driver/script_runner.h"

namespace glimmora::testing {
namespace {

// Runs the command protocol inside the test process and checks both the answers and what the
// commands did to the game. Single lines go straight to Driver::execute, while whole inputs go
// through runRepl or runScript, which hand each answer line to a callback that collects it. The
// tests count these lines and parse them as JSON, and use the frame counter to tell which commands
// really ran. Each test builds its own Driver on its own temporary folder; launch, window size and
// screenshot hook are set in the options before the Driver is made.
struct BadCommand {
    const char* line;
    bool launched;  // run on a launched game, or before the launch
};

// The flag picks the game in which the line itself is the only thing wrong. So "wait 1" stands
// under false, being refused only for want of a launch, and "launch now" does too, since on a
// launched game it would be refused anyway. Numbers are tried just past their type: 2147483648 is
// one more than a 32-bit int holds, and 1e99 is finite as a double but not as a float.
const BadCommand kBadCommands[] = {
    {"frobnicate", true},
    {"Wait 1", true},
    {"launch", true},
    {"launch now", false},
    {"wait", true},
    {"wait -1", true},
    {"wait abc", true},
    {"wait 1 2", true},
    {"wait nan", true},
    {"wait inf", true},
    {"wait 1e12", true},
    {"wait 1", false},
    {"frames -1", true},
    {"frames 1.5", true},
    {"frames 99999999", true},
    {"frames 3", false},
    {"down 1", true},
    {"down a b", true},
    {"move 1 2 3 4", true},
    {"down 1 2 -1", true},
    {"down 1 2 x", true},
    {"up 1 2 1.5", true},
    {"move 1 2 2147483648", true},
    {"down 1 2 1", false},
    {"up 1 nan", true},
    {"down 1 2", false},
    {"tap 1", true},
    {"tap 398 177", false},
    {"drag 1 2 3", true},
    {"drag 1 2 3 4 -1", true},
    {"drag 1 2 3 4 x", true},
    {"drag 1 2 3 4 0.5 6", true},
    {"drag 1 2 3 4", false},
    {"back now", true},
    {"back", false},
    {"tilt 1 2", true},
    {"tilt a 1 1", true},
    {"tilt 0 0 1", false},
    {"background 1", true},
    {"background", false},
    {"foreground", false},
    {"surface-recreated x", true},
    {"surface-recreated", false},
    {"java", true},
    {"java Foo", true},
    {"java ScaleMyView", true},
    {"java ScaleMyView 84 85", true},
    {"java isAdColonyAdAvailable 1", true},
    {"java saveShareCallback", false},
    {"store-set K", true},
    {"store-set K long 1", true},
    {"store-set K int 1.5", true},
    {"store-set K int 99999999999", true},
    {"store-set K bool maybe", true},
    {"store-set K float nan", true},
    {"store-set K float 1e99", true},
    {"store-set \"\" int 1", true},
    // Keys that are not UTF-8 would be stored with their bad bytes replaced, so that "K\xff"
    // and "K\xfe" became one key.
    {"store-set K\xff int 1", true},
    {"store-set caf\xc3 int 1", true},
    {"store-set \xc0\xaf int 1", true},          // overlong "/"
    {"store-set \xed\xa0\x80 int 1", true},      // a UTF-16 surrogate
    {"store-set \xf4\x90\x80\x80 int 1", true},  // beyond U+10FFFF
    {"global", true},
    {"global NoSuchGlobal 1", true},
    {"global CountCoincollect abc", true},
    {"global CountCoincollect 1.5", true},
    {"scene", true},
    {"scene NoSuchScene", true},
    {"scene Main_screen", false},
    {"state x", true},
    {"nodes class", true},
    {"nodes =Sprite", true},
    {"nodes colour=red", true},
    {"nodes tag=x", true},
    {"nodes shown=maybe", true},
    {"log x", true},
    {"log 1 2", true},
    {"screenshot", true},
    {"screenshot ../x.png", true},
    {"screenshot a/b.png", true},
    {"screenshot ..", true},
    {"screenshot x.png", false},
    // The settings store's own files: a picture over them would lose the saved progress.
    {"screenshot settings.json", true},
    {"screenshot settings.json.prev", true},
    {"screenshot settings.json.tmp", true},
    {"files x", true},
    {"quit now", true},
    {"tap \"398 177", true},
};

TEST(Protocol, RefusedCommandsAnswerWhyAndChangeNothing) {
    // One game per precondition: refusals in a row must each leave it exactly as it was.
    for (const bool launched : {true, false}) {
        TempFolder folder;
        DriverOptions options = optionsIn(folder);
        options.launch = launched;
        Driver driver(options);
        // Half a second of play, so that the launched game has some state a refused command could
        // disturb.
        if (launched) ok(driver, "wait 0.5");
        for (const BadCommand& bad : kBadCommands) {
            // The rows are in no order by launch state, so each of the two passes goes through the
            // whole table and skips the rows meant for the other game.
            if (bad.launched != launched) continue;
            SCOPED_TRACE(bad.line);
            // Taken anew for each row, so a change is blamed on the command that made it and not
            // on the rows after it.
            const nlohmann::json before = everything(driver);

            const nlohmann::json answer = driver.execute(bad.line);

            // Must hold before the lines below, because value throws on anything but an object.
            ASSERT_TRUE(answer.is_object());
            // The default is true, so an answer without the field fails instead of passing as a
            // refusal.
            EXPECT_EQ(answer.value("ok", true), false);
            EXPECT_FALSE(answer.value("error", std::string()).empty()) << answer.dump();
            EXPECT_EQ(everything(driver), before);
            EXPECT_FALSE(driver.quitRequested());
            EXPECT_EQ(driver.isLaunched(), launched);
        }
    }
}

// Also checks that the REPL ends with status 0, so each test using it covers that too, even where
// the input holds refused commands.
std::vector<std::string> replAnswers(Driver& driver, const std::string& input) {
    std::istringstream in(input);
    std::vector<std::string> lines;
    EXPECT_EQ(runRepl(driver, in, [&](const std::string& l) { lines.push_back(l); }), 0);
    return lines;
}

// Bytes made as they are read: a line far longer than anything kept in memory.
class LongLine : public std::streambuf {
  public:
    // The stream gives the first text, then the given number of x bytes, then the last text.
    // Either text may be empty and is then skipped.
    LongLine(std::string before, size_t longBytes, std::string after)
        : before_(std::move(before)), after_(std::move(after)), left_(longBytes) {}

  protected:
    // Called when the current buffer is used up. It must set a new one and return its first byte
    // without consuming it. Each call serves the first part that still has bytes left, and end of
    // file comes once all three are spent.
    int_type underflow() override {
        // The exchange leaves the member empty, so the next call goes on to the following part.
        if (!before_.empty()) return serve(std::exchange(before_, {}));
        if (left_ > 0) {
            // The same 65536-byte block is offered again and again. For 256 MiB that makes 4096
            // calls, with only this one block in memory; the last one may be shorter.
            const size_t n = std::min(left_, chunk_.size());
            left_ -= n;
            setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
            return traits_type::to_int_type(chunk_[0]);
        }
        if (!after_.empty()) return serve(std::exchange(after_, {}));
        return traits_type::eof();
    }

  private:
    // The text must not be empty, as its first byte is returned; both callers check that. It is
    // moved into a member because the stream goes on reading from it after this returns.
    int_type serve(std::string text) {
        current_ = std::move(text);
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }
    std::string before_, after_, current_;
    std::string chunk_ = std::string(1 << 16, 'x');
    size_t left_;
};

// A line past the bound is answered with one refusal and not run; the lines around it run,
// also when the long one is the last and has no newline.
TEST(Protocol, ALineLongerThanTheBoundIsRefusedAndTheNextOnesRun) {
    TempFolder folder;
    Driver driver(optionsIn(folder));
    // The whole answer is compared, message included, so a change of the bound has to be made in
    // this text as well.
    const nlohmann::json refusal = {
        {"ok", false}, {"error", "the line is longer than 65536 bytes; it was not run"}};
    struct Case {
        size_t bytes;
        std::string after;
        size_t answers;  // the frames, the refusal, the frames
    };
    // Far past the bound, one byte past it, and one byte past it with nothing following. The last
    // has no newline, so the end of input has to finish the long line, and only the first frames
    // and the refusal are answered.
    const Case cases[] = {
        {size_t{256} << 20, "\nframes 2\n", 3},
        {kMaxLineBytes + 1, "\nframes 2\n", 3},
        {kMaxLineBytes + 1, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        LongLine bytes("frames 1\n", c.bytes, c.after);
        std::istream in(&bytes);
        std::vector<std::string> lines;
        EXPECT_EQ(runRepl(driver, in, [&](const std::string& l) { lines.push_back(l); }), 0);
        ASSERT_EQ(lines.size(), c.answers);
        EXPECT_EQ(nlohmann::json::parse(lines[1]), refusal);
        const auto frame = [&](size_t i) { return nlohmann::json::parse(lines[i])["frame"]; };
        if (c.answers == 3) {
            // One Driver serves all the cases and its frame counter runs on, so only the
            // difference is fixed: the 2 frames of the last command and none from the refused
            // line.
            EXPECT_EQ(frame(2).get<int>(), frame(0).get<int>() + 2);
        }
    }
    // Exactly the bound still runs (a comment of that length has no answer).
    const std::string longest = "#" + std::string(kMaxLineBytes - 1, 'x');
    EXPECT_TRUE(replAnswers(driver, longest + "\n").empty());
}

TEST(Protocol, CommentsAndBlankLinesHaveNoAnswer) {
    TempFolder folder;
    Driver driver(optionsIn(folder));
    // Only the wait and the frames lines are commands. Half a second is 30 frames, and 2 more make
    // 32. The carriage return of the last line has to be dropped, or its number would not parse.
    const auto lines = replAnswers(driver,
                                   "\n"
                                   "   \t \n"
                                   "# a comment\n"
                                   "   # an indented comment\n"
                                   "wait 0.5   # half a second\n"
                                   "\r\n"
                                   "frames 2\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["frame"], 30);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["frame"], 32);
}

TEST(Protocol, EveryCommandAnswersOneJsonLine) {
    TempFolder folder;
    DriverOptions options = optionsIn(folder);
    // Not launched by the options, so that the launch command itself can be in the list; a second
    // launch is refused.
    options.launch = false;
    Driver driver(options);
    // The order matters: the launch comes before the commands that need it, each finger goes down
    // before it moves or lifts, and quit is last. The unknown command just before it shows that a
    // refusal takes up one answer line as well.
    const std::vector<std::string> commands = {"store-set Probe int 7",
                                               "launch",
                                               "wait 0.1",
                                               "frames 3",
                                               "down 100 100",
                                               "move 120 100",
                                               "up 140 100",
                                               "down 100 100 3",
                                               "up 100 100 3",
                                               "tap 10 10",
                                               "drag 10 10 20 20 0.05",
                                               "back",
                                               "tilt 0.1 0.2 -1",
                                               "background",
                                               "foreground",
                                               "surface-recreated",
                                               "java ScaleMyView 84",
                                               "java isAdColonyAdAvailable",
                                               "java AdColonyVideoShown",
                                               "java saveShareCallback",
                                               "global CountCoincollect 5",
                                               "scene SplashActivity",
                                               "state",
                                               "nodes class=Sprite",
                                               "log 0",
                                               "screenshot shot.png",
                                               "files",
                                               "no-such-command",
                                               "quit"};
    std::string input;
    for (const auto& c : commands) input += c + "\n";
    input += "state\n";  // after quit: never run

    const auto lines = replAnswers(driver, input);

    // Must hold before the loop, which pairs answer i with command i. The state line sent after
    // quit would make one answer too many.
    ASSERT_EQ(lines.size(), commands.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(commands[i]);
        EXPECT_EQ(lines[i].find('\n'), std::string::npos);
        const auto answer = nlohmann::json::parse(lines[i]);
        ASSERT_TRUE(answer.contains("ok"));
        const bool expected = commands[i] != "no-such-command";
        EXPECT_EQ(answer["ok"].get<bool>(), expected) << lines[i];
    }
    EXPECT_TRUE(driver.quitRequested());
}

// The refused wait is answered and then ends the script with status 1, its frame count still at
// 30. Quit also stops early but counts as success, with 1 frame run and not 6. A script of
// comments alone succeeds with no answers.
TEST(Protocol, ScriptStopsAtTheFirstFailure) {
    struct Case {
        const char* script;
        int status;
        size_t answers;
        uint64_t frame;  // frames run when it ended
    };
    const Case cases[] = {
        {"wait 0.5\nframes 2\n", 0, 2, 32},
        {"wait 0.5\nwait soon\nframes 2\n", 1, 2, 30},
        {"frames 1\nquit\nframes 5\n", 0, 2, 1},
        {"# only a comment\n\n", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempFolder folder;
        Driver driver(optionsIn(folder));
        std::istringstream in(c.script);
        std::vector<std::string> lines;
        EXPECT_EQ(runScript(driver, in, [&](const std::string& l) { lines.push_back(l); }),
                  c.status);
        EXPECT_EQ(lines.size(), c.answers);
        // Asked of the Driver directly after the script has ended, which works even where the
        // script quit.
        EXPECT_EQ(driver.state()["frame"], c.frame);
    }
}

// The counter is at 4 after the second line, so the refused wait ran no frames.
TEST(Protocol, ReplGoesOnAfterAFailure) {
    TempFolder folder;
    Driver driver(optionsIn(folder));
    const auto lines = replAnswers(driver, "wait soon\nframes 4\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(nlohmann::json::parse(lines[0])["ok"].get<bool>());
    EXPECT_EQ(nlohmann::json::parse(lines[1])["frame"], 4);
}

TEST(Protocol, ScreenshotWritesTheFrameIntoTheWritableFolder) {
    struct Case {
        int width, height;
    };
    // The sizes differ in proportion as well as scale: 384 is half of 768, but 600 is more than
    // half of 1024. A picture of fixed size or fixed shape would fail one of them.
    for (const Case c : {Case{768, 1024}, Case{384, 600}}) {
        TempFolder folder;
        DriverOptions options = optionsIn(folder);
        options.windowWidth = c.width;
        options.windowHeight = c.height;
        Driver driver(options);
        ok(driver, "wait 0.5");
        const nlohmann::json answer = ok(driver, "screenshot shot.png");
        EXPECT_EQ(answer["file"], folder.path() + "shot.png");
        // Loading decodes the file, so this checks that it is a readable picture and not only that
        // it exists. The check for null returns from the test before the surface is used.
        SDL_Surface* png = IMG_Load((folder.path() + "shot.png").c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        EXPECT_EQ(png->w, c.width);
        EXPECT_EQ(png->h, c.height);
        SDL_FreeSurface(png);
        const nlohmann::json files = ok(driver, "files")["files"];
        // The listing gives the name relative to the writable folder, while the screenshot answer
        // gives the full path.
        EXPECT_NE(std::find(files.begin(), files.end(), "shot.png"), files.end()) << files;
    }
}

TEST(Protocol, ScreenshotGoesThroughTheRendererHook) {
    TempFolder folder;
    DriverOptions options = optionsIn(folder);
    std::string asked;
    // Replaces the drawing of the picture and writes no file; the empty string it returns means
    // success. It keeps a reference to asked, which is declared before the Driver and so outlives
    // it.
    options.screenshot = [&](eng::Engine&, const std::string& path) {
        asked = path;
        return std::string();
    };
    Driver driver(options);
    // The quotes keep a name with a space together as one argument. The hook receives the full
    // path without them, and the answer names that same path.
    const nlohmann::json answer = ok(driver, "screenshot \"my shot.png\"");
    EXPECT_EQ(asked, folder.path() + "my shot.png");
    EXPECT_EQ(answer["file"], asked);
}

}  // namespace
}  // namespace glimmora::testing
