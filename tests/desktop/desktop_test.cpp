// The real program in a real window: an X server of its own (Xvfb) for each test, the game
// started on it, looked at through the server's pixels and its own F12 screenshots, and driven
// by mouse and keys the way a person would. Skipped where the X tools are not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "desktop/child_process.h"
#include "desktop/rgb_image.h"
#include "desktop/window_watch.h"
#include "driver/driver_test_support.h"

namespace glimmora::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kProgram = GLIMMORA_BUILD_DIR "glimmora";
// Generous: a sanitizer build on a busy machine starts and draws several times slower.
constexpr auto kStartTimeout = 60s;
constexpr auto kReactTimeout = 20s;
constexpr auto kExitTimeout = 30s;
const std::string kTitle = "Glimmora";
const std::string kEarlierPicture = "an earlier session's picture";
// The splash's play button, in design units.
constexpr float kPlayX = 398, kPlayY = 177;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Where a design point lands in a W x H window (exact fit, y up in design space).
std::pair<int, int> windowPixel(float x, float y, int w, int h) {
    return {static_cast<int>(x * w / 768.f), static_cast<int>(h - y * h / 1024.f)};
}

Rgb pixelAtDesignPoint(const RgbImage& img, float x, float y) {
    auto [px, py] = windowPixel(x, y, img.width, img.height);
    return img.at(std::clamp(px, 0, img.width - 1), std::clamp(py, 0, img.height - 1));
}

// The splash as a person sees it: a picture behind the centre and the play button drawn.
bool showsSplash(const RgbImage& img) {
    return lit(pixelAtDesignPoint(img, 384, 512)) && lit(pixelAtDesignPoint(img, kPlayX, kPlayY));
}

// The main screen as a person sees it: its own background where nothing is drawn over it (a
// pane of the salon's window, below the title's reach), the colour the pack's image has there.
bool showsMainScreen(const RgbImage& img) {
    constexpr float kX = 700, kY = 700;
    std::string error;
    static const std::optional<RgbImage> background =
        loadPng(GLIMMORA_BUILD_DIR "assets/Main_screen_Background.png", error);
    if (!background) return false;
    const Rgb want = pixelAtDesignPoint(*background, kX, kY);
    const Rgb seen = pixelAtDesignPoint(img, kX, kY);
    return std::abs(want.r - seen.r) < 24 && std::abs(want.g - seen.g) < 24 &&
           std::abs(want.b - seen.b) < 24;
}

std::string describeExit(const std::optional<int>& status) {
    if (!status) return "still running";
    if (WIFEXITED(*status)) return "exit status " + std::to_string(WEXITSTATUS(*status));
    if (WIFSIGNALED(*status)) return "killed by signal " + std::to_string(WTERMSIG(*status));
    return "ended oddly";
}

// Sanitizer reports in a log (the sanitizer build's children inherit its options).
bool hasSanitizerReport(const std::string& log) {
    return log.find("AddressSanitizer") != std::string::npos ||
           log.find("LeakSanitizer") != std::string::npos ||
           log.find("runtime error:") != std::string::npos;
}

// How the window draws: what SDL picks on this system (OpenGL where there is a driver, even a
// software one as under Xvfb), or SDL's software renderer, the fallback without OpenGL.
enum class Drawing { kSystemChoice, kSoftware };

void PrintTo(Drawing d, std::ostream* os) {
    *os << (d == Drawing::kSoftware ? "software" : "system choice");
}

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A home and XDG folders of the test's own for the program, so that nothing it or its libraries
// keep (Mesa's shader cache, for one) lands in the user's home or is shared with another test.
std::map<std::string, std::string> privateHome(const TempFolder& folder) {
    const std::string home = folder.path() + "home/";
    std::error_code ec;
    for (const char* sub : {"", ".cache", ".config", ".local/share", "runtime"})
        std::filesystem::create_directories(home + sub, ec);
    std::filesystem::permissions(home + "runtime", std::filesystem::perms::owner_all, ec);
    return {{"HOME", home},
            {"XDG_CACHE_HOME", home + ".cache"},
            {"XDG_CONFIG_HOME", home + ".config"},
            {"XDG_DATA_HOME", home + ".local/share"},
            {"XDG_RUNTIME_DIR", home + "runtime"}};
}

// The leak checker's options for the program. D-Bus keeps its caches until dbus_shutdown(),
// which SDL leaves to the program and the program cannot call: not our leak. Everything else is
// still checked.
std::string leakOptionsSparingDbus(const TempFolder& folder) {
    const std::string suppressions = folder.path() + "lsan-suppressions.txt";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    const std::string lsan = envOr("LSAN_OPTIONS");
    return lsan + (lsan.empty() ? "" : ":") + "suppressions=" + suppressions;
}

// An X server of the test's own (Xvfb), on a display number it picks itself: free, whatever else
// runs here, because the server that holds a number holds its socket. It must not reset: by
// default an X server resets whenever its last client leaves and refuses connections while it
// does, so one of the test's tool runs ending just as the game connects would leave the game
// without its display.
class XServer {
  public:
    XServer(const std::string& xvfb, const TempFolder& folder,
            const std::vector<std::string>& extra = {}) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            error_ = "no pipe";
            return;
        }
        ChildProcess::Options o;
        o.argv = {xvfb,        "-displayfd", std::to_string(fds[1]),
                  "-screen",   "0",          "1280x1100x24",
                  "-nolisten", "tcp",        "-noreset"};
        o.argv.insert(o.argv.end(), extra.begin(), extra.end());
        o.inheritFd = fds[1];
        o.stderrFile = folder.path() + "xvfb.txt";
        process_ = std::make_unique<ChildProcess>(o);
        close(fds[1]);
        // The number arrives once the server listens; the pipe ends early if the server does.
        std::string number;
        const auto end = Clock::now() + kStartTimeout;
        while (number.find('\n') == std::string::npos && Clock::now() < end) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c[16];
            const ssize_t n = read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (!process_->started())
            error_ = process_->error();
        else if (number.find('\n') == std::string::npos)
            error_ = "Xvfb did not start: " + readFile(folder.path() + "xvfb.txt");
        else
            display_ = ":" + number.substr(0, number.find('\n'));
    }
    ~XServer() {
        // Asked to end first, so that it removes its socket; killed if it will not.
        if (!process_) return;
        process_->signal(SIGTERM);
        process_->waitFor(10s);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server did not start; error() says why.
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

  private:
    std::unique_ptr<ChildProcess> process_;
    std::string display_, error_;
};

class DesktopGame : public ::testing::TestWithParam<Drawing> {
  protected:
    // Options the game starts with, after its data folder.
    virtual std::vector<std::string> gameArgs() const { return {}; }

    void SetUp() override {
        xvfb_ = findOnPath("Xvfb");
        xdotool_ = findOnPath("xdotool");
        xwd_ = findOnPath("xwd");
        if (xvfb_.empty() || xdotool_.empty() || xwd_.empty())
            GTEST_SKIP() << "needs Xvfb, xdotool and xwd (Debian packages xvfb, xdotool, "
                            "x11-apps) to play in a window";
        server_ = std::make_unique<XServer>(xvfb_, folder_);
        ASSERT_FALSE(server_->display().empty()) << server_->error();
        display_ = server_->display();
        watch_ = std::make_unique<WindowWatch>(display_);
        ASSERT_TRUE(watch_->connected()) << "cannot watch the display " << display_;
        // A picture from an earlier session, which F12 must not overwrite.
        std::ofstream(data_.path() + "screenshot-1.png") << kEarlierPicture;
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_NO_FATAL_FAILURE(waitForWindow());
    }

    void TearDown() override {
        game_.reset();  // killed if a failed test left it running
        watch_.reset();
        server_.reset();
    }

    void startGame() {
        game_ = gameProcess("stdout.txt", "stderr.txt");
        ASSERT_TRUE(game_->started()) << game_->error();
    }

    // A copy of the game on this test's display and data folder, its output in these files.
    std::unique_ptr<ChildProcess> gameProcess(const std::string& out, const std::string& err) {
        ChildProcess::Options o;
        o.argv = {kProgram, "--data", data_.path()};
        for (const std::string& arg : gameArgs()) o.argv.push_back(arg);
        o.setEnv = privateHome(folder_);
        o.setEnv["DISPLAY"] = display_;
        o.setEnv["SDL_AUDIODRIVER"] = "dummy";
        o.unsetEnv = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "SDL_RENDER_DRIVER"};
        const std::string asan = envOr("ASAN_OPTIONS");
        if (GetParam() == Drawing::kSoftware) {
            o.setEnv["SDL_RENDER_DRIVER"] = "software";
            o.setEnv["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
            o.setEnv["LSAN_OPTIONS"] = leakOptionsSparingDbus(folder_);
        } else {
            // The system's OpenGL driver leaks when SDL unloads it, and after the unload its
            // frames have no name to suppress by; the software run checks our leaks.
            o.setEnv["ASAN_OPTIONS"] = asan + (asan.empty() ? "" : ":") + "detect_leaks=0";
        }
        o.stdoutFile = folder_.path() + out;
        o.stderrFile = folder_.path() + err;
        return std::make_unique<ChildProcess>(o);
    }

    std::string gameLog() const { return readFile(folder_.path() + "stderr.txt"); }

    void waitForWindow() {
        window_ = watch_->waitForShown(kTitle, Clock::now() + kStartTimeout,
                                       [this] { return game_->running(); });
        if (!window_.empty()) return;
        ASSERT_TRUE(game_->running()) << "the game ended (" << describeExit(game_->waitFor(0ms))
                                      << ") before its window showed:\n"
                                      << gameLog();
        FAIL() << "no window named " << kTitle << " after " << kStartTimeout.count() << " s:\n"
               << gameLog();
    }

    // The window's pixels as the X server shows them.
    std::optional<RgbImage> capture() { return capture(window_); }
    std::optional<RgbImage> capture(const std::string& window) {
        const ToolRun dump = runTool({xwd_, "-silent", "-id", window}, display_);
        if (dump.status != 0) return std::nullopt;
        std::string error;
        return decodeXwd(dump.out, error);
    }

    // Captures until the picture passes the check; the last capture otherwise.
    std::optional<RgbImage> waitForPicture(const std::function<bool(const RgbImage&)>& check,
                                           std::chrono::seconds timeout, bool& passed) {
        std::optional<RgbImage> last;
        passed = false;
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end && game_->running()) {
            if (auto img = capture()) {
                last = std::move(img);
                if (check(*last)) {
                    passed = true;
                    return last;
                }
            }
            std::this_thread::sleep_for(100ms);
        }
        return last;
    }

    // The window's first picture of the splash.
    void waitForSplash(std::optional<RgbImage>& splash) {
        bool shown = false;
        splash = waitForPicture(showsSplash, kStartTimeout, shown);
        ASSERT_TRUE(shown) << "the window never showed the splash ("
                           << (splash ? "drawn" : "no capture of the window") << "); game log:\n"
                           << gameLog();
    }

    // Keys and clicks go through the X server's test extension, as from a real keyboard and
    // mouse; the pointer rests in the window so that it has the keyboard.
    bool pointAt(float x, float y, const RgbImage& like) {
        auto [px, py] = windowPixel(x, y, like.width, like.height);
        return runTool({xdotool_, "mousemove", "--window", window_, std::to_string(px),
                        std::to_string(py)},
                       display_)
                   .status == 0;
    }
    bool press(const std::string& key) {
        return runTool({xdotool_, "key", key}, display_).status == 0;
    }
    bool click() { return runTool({xdotool_, "click", "1"}, display_).status == 0; }
    // Any xdotool command (mousedown 1, keydown Left, ...), as from a real mouse and keyboard.
    bool xdo(const std::vector<std::string>& args) {
        std::vector<std::string> argv{xdotool_};
        argv.insert(argv.end(), args.begin(), args.end());
        return runTool(argv, display_).status == 0;
    }

    // The F12 picture numbered n, once the game has written it.
    std::optional<RgbImage> waitForScreenshot(int n) {
        const std::string path = data_.path() + "screenshot-" + std::to_string(n) + ".png";
        const auto end = Clock::now() + kReactTimeout;
        while (Clock::now() < end) {
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) {
                std::string error;
                return loadPng(path, error);
            }
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

    // Ends the game as the window's close box does (SDL makes both its quit event) and
    // checks that it left cleanly.
    void expectCleanExitAfter(const std::function<void()>& ask) {
        ask();
        const std::optional<int> status = game_->waitFor(kExitTimeout);
        const std::string log = gameLog();
        ASSERT_TRUE(status) << "the game did not end within " << kExitTimeout.count() << " s";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << describeExit(status) << ":\n"
            << log;
        EXPECT_FALSE(hasSanitizerReport(log)) << log;
        // One window, shown once (nothing else runs on this display): not a first one that went
        // again, leaving the player, and the test, looking at a window that is gone.
        EXPECT_EQ(watch_->timesShown(), 1);
    }

    TempFolder folder_, data_;
    std::string xvfb_, xdotool_, xwd_, display_, window_;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<WindowWatch> watch_;
    std::unique_ptr<ChildProcess> game_;
};

TEST_P(DesktopGame, ShowsTheSplashAndAClickOnPlayOpensTheNextScreen) {
    std::optional<RgbImage> splash;
    ASSERT_NO_FATAL_FAILURE(waitForSplash(splash));

    // F12 keeps the frame in the data folder, the same picture the window shows, numbered
    // after the pictures already there.
    ASSERT_TRUE(pointAt(384, 600, *splash));
    ASSERT_TRUE(press("F12"));
    const auto shot1 = waitForScreenshot(2);
    ASSERT_TRUE(shot1) << "no screenshot after F12:\n" << gameLog();
    EXPECT_EQ(shot1->width, splash->width);
    EXPECT_EQ(shot1->height, splash->height);
    EXPECT_LT(differingShare(*shot1, *splash), 0.1);

    // Until the click, the splash stays.
    const auto before = capture();
    ASSERT_TRUE(before);
    EXPECT_LT(differingShare(*before, *splash), 0.1);

    ASSERT_TRUE(pointAt(kPlayX, kPlayY, *splash));
    ASSERT_TRUE(click());
    bool opened = false;
    waitForPicture(showsMainScreen, kReactTimeout, opened);
    ASSERT_TRUE(opened) << "the click on play did not open the main screen:\n" << gameLog();

    // The main screen moves all the time (its title rocks, its buttons bob), so the picture is of
    // a later frame than any capture; it must show the main screen, not the splash.
    ASSERT_TRUE(press("F12"));
    const auto shot2 = waitForScreenshot(3);
    ASSERT_TRUE(shot2) << "no second screenshot:\n" << gameLog();
    EXPECT_TRUE(showsMainScreen(*shot2));
    EXPECT_GT(differingShare(*shot2, *shot1), 0.5);

    expectCleanExitAfter([&] { game_->signal(SIGTERM); });
    EXPECT_EQ(readFile(data_.path() + "screenshot-1.png"), kEarlierPicture);
}

// Escape is the back key, and on the desktop it asks first: the door with its tick and cross
// over the dimmed splash. Escape again is the cross; the tick closes the game.
TEST_P(DesktopGame, EscapeOnTheSplashAsksAndTheTickClosesTheGame) {
    std::optional<RgbImage> splash;
    ASSERT_NO_FATAL_FAILURE(waitForSplash(splash));
    ASSERT_TRUE(pointAt(384, 600, *splash));
    const auto asks = [&](const RgbImage& img) { return differingShare(img, *splash) > 0.4; };
    const auto quiet = [&](const RgbImage& img) { return differingShare(img, *splash) < 0.1; };
    bool shown = false;
    ASSERT_TRUE(press("Escape"));
    waitForPicture(asks, kReactTimeout, shown);
    ASSERT_TRUE(shown) << "Escape did not ask:\n" << gameLog();
    EXPECT_TRUE(game_->running());
    ASSERT_TRUE(press("Escape"));
    waitForPicture(quiet, kReactTimeout, shown);
    ASSERT_TRUE(shown) << "Escape again did not close the question:\n" << gameLog();
    EXPECT_TRUE(game_->running());
    EXPECT_EQ(gameLog().find("exit flow"), std::string::npos) << gameLog();

    ASSERT_TRUE(press("Escape"));
    waitForPicture(asks, kReactTimeout, shown);
    ASSERT_TRUE(shown) << gameLog();
    ASSERT_TRUE(pointAt(264, 330, *splash));  // the tick
    expectCleanExitAfter([&] { ASSERT_TRUE(click()); });
    EXPECT_NE(gameLog().find("exit flow"), std::string::npos) << gameLog();
}

// A second copy started on the folder the first plays on: its window says why it does not
// play, in letters on the salon's pink, until it is closed; it ends with status 2 and a line
// on standard error, having written nothing, while the first plays on.
TEST_P(DesktopGame, ASecondCopyOnTheSameFolderSaysWhyInItsWindowAndPlaysNot) {
    std::optional<RgbImage> splash;
    ASSERT_NO_FATAL_FAILURE(waitForSplash(splash));
    const auto filesBefore = std::filesystem::directory_iterator(data_.path());
    std::vector<std::string> before;
    for (const auto& e : filesBefore) before.push_back(readFile(e.path()));

    auto second = gameProcess("second-stdout.txt", "second-stderr.txt");
    ASSERT_TRUE(second->started()) << second->error();
    const std::string notice = watch_->waitForShown(
        "Glimmora - already open", Clock::now() + kStartTimeout, [&] { return second->running(); });
    ASSERT_FALSE(notice.empty()) << "no notice window; its log:\n"
                                 << readFile(folder_.path() + "second-stderr.txt");
    // Letters: dark pixels on the pink, some of them, not a blank or the game's picture.
    const auto written = [](const RgbImage& img) {
        size_t pink = 0, dark = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Rgb c = img.at(x, y);
                pink += c.r > 235 && c.g > 210 && c.b > 220;
                dark += c.r < 120 && c.g < 80 && c.b < 110;
            }
        const size_t all = size_t(img.width) * img.height;
        return pink > all / 2 && dark > all / 400;
    };
    bool shown = false;
    for (auto end = Clock::now() + kReactTimeout; !shown && Clock::now() < end;) {
        const auto img = capture(notice);
        shown = img && written(*img);
        if (!shown) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(shown) << "the notice window shows no message";

    // Closed as the window's close box does (SDL makes both its quit event). (A click closes
    // it too, but under load the click's X traffic can race the window's end in SDL.)
    second->signal(SIGTERM);
    const std::optional<int> status = second->waitFor(kExitTimeout);
    ASSERT_TRUE(status) << "the second copy did not end when closed";
    const std::string said = readFile(folder_.path() + "second-stderr.txt");
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << describeExit(status) << said;
    EXPECT_NE(said.find("glimmora: another copy of the game is playing on the data folder " +
                        data_.path()),
              std::string::npos)
        << said;
    EXPECT_FALSE(hasSanitizerReport(said)) << said;
    std::vector<std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(data_.path()))
        after.push_back(readFile(e.path()));
    EXPECT_EQ(after, before);

    // The first copy plays on (paused while the notice had the focus, as in any trip to the
    // background) and ends as it always does.
    ASSERT_TRUE(game_->running()) << gameLog();
    game_->signal(SIGTERM);
    const std::optional<int> first = game_->waitFor(kExitTimeout);
    ASSERT_TRUE(first);
    EXPECT_TRUE(WIFEXITED(*first) && WEXITSTATUS(*first) == 0) << describeExit(first);
}

INSTANTIATE_TEST_SUITE_P(Drawing, DesktopGame,
                         ::testing::Values(Drawing::kSystemChoice, Drawing::kSoftware),
                         [](const ::testing::TestParamInfo<Drawing>& info) {
                             return info.param == Drawing::kSoftware ? "Software" : "SystemChoice";
                         });

// The mixing room in the window: the oil bottle dragged onto its place by mouse, then the left
// arrow key held tilts it until it pours. Each step waits on what the window shows.
class DesktopMixer : public DesktopGame {
  protected:
    std::vector<std::string> gameArgs() const override { return {"--scene", "MixerView"}; }

    // The oil's tray icon, the bottle on its place and an empty spot of the wall, as drawn.
    static bool oilIconShown(const RgbImage& img) {
        return oilGreen(pixelAtDesignPoint(img, 104, 65));
    }
    static bool bottleOnItsPlace(const RgbImage& img) {
        return oilGreen(pixelAtDesignPoint(img, 565, 760));
    }
    static bool showsMixer(const RgbImage& img) {
        const Rgb wall = pixelAtDesignPoint(img, 700, 600);
        return wall.b > 170 && wall.r > 200 && oilIconShown(img);
    }
    // The violet arrows of the picture of the keys, under the bottle.
    static bool showsTheKeys(const RgbImage& img) {
        for (float x = 470; x < 660; x += 1)
            for (float y = 610; y < 650; y += 1) {
                const Rgb p = pixelAtDesignPoint(img, x, y);
                if (p.r > 90 && p.r < 160 && p.g < 90 && p.b > 100) return true;
            }
        return false;
    }
    static bool oilGreen(const Rgb& p) { return p.g > 170 && p.g >= p.r && p.b < 150; }

    // Drags from the oil icon to where the bottle meets its place (the bottle hangs 100 units
    // above the finger), as a mouse drag.
    bool dragBottle(const RgbImage& like) {
        return pointAt(104, 100, like) && xdo({"mousedown", "1"}) && pointAt(300, 500, like) &&
               pointAt(544, 791, like) && xdo({"mouseup", "1"});
    }
};

TEST_P(DesktopMixer, HoldingTheLeftArrowTiltsTheBottleUntilItPours) {
    bool shown = false;
    const auto room = waitForPicture(showsMixer, kStartTimeout, shown);
    ASSERT_TRUE(shown) << "the window never showed the mixing room; game log:\n" << gameLog();

    // The room takes touches 2 s after it opens: until then a drag does nothing, so drag again
    // until the bottle stands on its place.
    bool placed = false;
    std::optional<RgbImage> seen;
    const auto end = Clock::now() + kReactTimeout;
    while (!placed && Clock::now() < end && game_->running()) {
        ASSERT_TRUE(dragBottle(*room));
        seen = waitForPicture(bottleOnItsPlace, 1s, placed);
    }
    ASSERT_TRUE(placed) << "the bottle never reached its place:\n" << gameLog();
    EXPECT_FALSE(oilIconShown(*seen)) << "the icon leaves the tray while the bottle is out";
    EXPECT_TRUE(showsTheKeys(*seen)) << "the tilt hint shows the arrow keys";

    // Held, the key tilts the device for as long as it is down: the bottle turns, pours, and
    // 1.5 s later goes back to the tray.
    ASSERT_TRUE(xdo({"keydown", "Left"}));
    bool poured = false;
    waitForPicture([](const RgbImage& img) { return oilIconShown(img) && !bottleOnItsPlace(img); },
                   kReactTimeout, poured);
    ASSERT_TRUE(xdo({"keyup", "Left"}));
    EXPECT_TRUE(poured) << "holding the left arrow did not pour the oil:\n" << gameLog();

    expectCleanExitAfter([&] { game_->signal(SIGTERM); });
}

INSTANTIATE_TEST_SUITE_P(Drawing, DesktopMixer,
                         ::testing::Values(Drawing::kSystemChoice, Drawing::kSoftware),
                         [](const ::testing::TestParamInfo<Drawing>& info) {
                             return info.param == Drawing::kSoftware ? "Software" : "SystemChoice";
                         });

// The demo in the window: the game plays level 1 by itself at its own pace, with the frame
// rate shown (--fps) once a second, and ends by itself when the level is won.
class DesktopDemo : public DesktopGame {
  protected:
    std::vector<std::string> gameArgs() const override { return {"--demo", "1", "--fps"}; }
};

TEST_P(DesktopDemo, PlaysLevelOneByItselfShowingItsFrameRate) {
    // About 55 s of the game's own time, from the splash to the level map after the result.
    const std::optional<int> status = game_->waitFor(180s);
    ASSERT_TRUE(status) << "the demo did not end:\n" << gameLog();
    const std::string log = gameLog();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeExit(status) << ":\n"
                                                                 << log;
    EXPECT_FALSE(hasSanitizerReport(log)) << log;
    const std::string out = readFile(folder_.path() + "stdout.txt");
    EXPECT_NE(out.find("level 1: won, 3 stars"), std::string::npos) << out;
    EXPECT_NE(out.find("autoplay: pictures of the way in " + data_.path() + "pictures"),
              std::string::npos)
        << out;
    std::string error;
    EXPECT_TRUE(loadPng(data_.path() + "pictures/01-splash.png", error)) << error;
    // One line a second, each with a rate and the scene it was measured in.
    int lines = 0, inHall = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        double fps = 0, ms = 0;
        char scene[64] = {};
        if (std::sscanf(line.c_str(), "glimmora: %lf fps, %lf ms a frame (%63[^)])", &fps, &ms,
                        scene) != 3)
            continue;
        ++lines;
        inHall += std::string(scene) == "Hall";
        EXPECT_GT(fps, 0) << line;
        EXPECT_GT(ms, 0) << line;
    }
    EXPECT_GE(lines, 30) << log;
    EXPECT_GE(inHall, 3) << log;
}

INSTANTIATE_TEST_SUITE_P(Drawing, DesktopDemo,
                         ::testing::Values(Drawing::kSystemChoice, Drawing::kSoftware),
                         [](const ::testing::TestParamInfo<Drawing>& info) {
                             return info.param == Drawing::kSoftware ? "Software" : "SystemChoice";
                         });

// Starts the program where it cannot open a window and checks that it plays level 1 by
// itself headless instead, keeping pictures of its way from the splash through the main
// screen, and that its log says why.
void expectHeadlessDemo(const std::map<std::string, std::string>& env,
                        const std::vector<std::string>& unset, const std::string& reason) {
    TempFolder folder, data;
    ChildProcess::Options o;
    o.argv = {kProgram, "--data", data.path()};
    o.setEnv = privateHome(folder);
    o.setEnv["SDL_AUDIODRIVER"] = "dummy";
    o.setEnv["LSAN_OPTIONS"] = leakOptionsSparingDbus(folder);
    for (const auto& [name, value] : env) o.setEnv[name] = value;
    o.unsetEnv = unset;
    o.stdoutFile = folder.path() + "stdout.txt";
    o.stderrFile = folder.path() + "stderr.txt";
    ChildProcess demo(o);
    ASSERT_TRUE(demo.started()) << demo.error();
    const std::optional<int> status = demo.waitFor(kExitTimeout);
    const std::string log = readFile(folder.path() + "stderr.txt");
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << describeExit(status) << ":\n"
        << log;
    const std::string out = readFile(folder.path() + "stdout.txt");
    EXPECT_NE(out.find("level 1: won, 3 stars"), std::string::npos) << out;
    const std::string pictures = data.path() + "pictures";
    EXPECT_NE(out.find("autoplay: pictures of the way in " + pictures + "\n"), std::string::npos)
        << out;
    EXPECT_NE(log.find(reason), std::string::npos) << log;
    EXPECT_NE(log.find("no display here, so this is the headless demo"), std::string::npos) << log;

    std::string error;
    const auto splash = loadPng(pictures + "/01-splash.png", error);
    ASSERT_TRUE(splash) << error;
    const auto after = loadPng(pictures + "/02-main-screen.png", error);
    ASSERT_TRUE(after) << error;
    EXPECT_TRUE(showsSplash(*splash));
    EXPECT_FALSE(showsMainScreen(*splash));
    EXPECT_TRUE(showsMainScreen(*after));
    EXPECT_GT(differingShare(*splash, *after), 0.5);
}

// Where no display exists, the same command plays level 1 headless and keeps pictures.
TEST(DesktopProgram, WithoutADisplayTheGamePlaysLevelOneAndKeepsPicturesOfItsWay) {
    expectHeadlessDemo({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                       "no display here, so this is the headless demo");
}

// A display that refuses the game is no display either, rather than a window nobody sees (SDL
// falls back to drawing nowhere). Here the server wants a key the game does not have.
TEST(DesktopProgram, ADisplayThatRefusesTheGameLeadsToTheHeadlessDemo) {
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "needs Xvfb (Debian package xvfb)";
    TempFolder folder;
    // An authority file with one key for every display, which the game is not given.
    const std::string authority = folder.path() + "authority";
    {
        std::ofstream out(authority, std::ios::binary);
        const auto field = [&out](const std::string& bytes) {
            out.put(static_cast<char>(bytes.size() >> 8)).put(static_cast<char>(bytes.size()));
            out << bytes;
        };
        out.put('\xff').put('\xff');  // any address
        field("");
        field("");
        field("MIT-MAGIC-COOKIE-1");
        field("a key of sixteen");
    }
    XServer server(xvfb, folder, {"-auth", authority});
    ASSERT_FALSE(server.display().empty()) << server.error();
    expectHeadlessDemo({{"DISPLAY", server.display()}},
                       {"XAUTHORITY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                       "the display could not be reached");
}

}  // namespace
}  // namespace glimmora::testing
