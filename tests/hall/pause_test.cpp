// The pause button and the pause popup: the snapshot behind it, the hall frozen beneath it,
// resume, restart and menu, the back key; and the paused hall released when it is left.
#include <filesystem>
#include <fstream>

#include "hall/hall_play.h"

namespace glimmora::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Pause : public HallPlay {
  protected:
    json popupFields() const { return state()["layers"]["Pause_Popup"]; }
    bool paused() const { return state()["running"] == "Pause_Popup"; }
    // Taps the pause button and runs until the popup is up; returns the last value of
    // customer i's patience seen while the hall still ran.
    double pause(int i = -1) {
        run("tap 56 942");
        double last = i >= 0 ? hall()["patience"][i].get<double>() : 0;
        for (int f = 0; f < 60 && !paused(); ++f) {
            if (i >= 0) last = hall()["patience"][i].get<double>();
            frames(1);
        }
        EXPECT_TRUE(paused());
        return last;
    }
    void tapPlate(double x, double y) { run("tap " + std::to_string(x) + " " + std::to_string(y)); }
    std::filesystem::path snapshot() const {
        return std::filesystem::path(folder_.path()) / "Image_SaveBg.png";
    }
};

TEST_F(Pause, ThePauseButtonSavesASnapshotAndPushesThePopup) {
    open(3, 2);
    run("wait 5");
    ASSERT_FALSE(std::filesystem::exists(snapshot()));
    const double t = now();
    run("tap 56 942");
    EXPECT_TRUE(std::filesystem::exists(snapshot()));
    EXPECT_GT(std::filesystem::file_size(snapshot()), 1000u);
    EXPECT_EQ(effectsSince(t), std::vector<std::string>{"Tap Button.mp3"});
    EXPECT_EQ(hall()["touchEnabled"], false);
    const json button = run("nodes texture=Levelpause.png")["nodes"][0];
    frames(5);  // the press: to (0.95, 0.8) in 0.1 s, then back to (1, 0.85)
    const json pressed = node(button["id"]);
    EXPECT_NEAR(pressed["scale"][0].get<double>(), 0.95, 1e-3);
    EXPECT_NEAR(pressed["scale"][1].get<double>(), 0.8, 1e-3);
    frames(6);
    EXPECT_NEAR(node(button["id"])["scale"][1].get<double>(), 0.85, 1e-3);
    // 0.4 s after the press the popup is pushed over the hall.
    waitFor([&] { return now() >= t + 0.4 + kFrame - 1e-9; }, 1);
    EXPECT_EQ(state()["running"], "Hall");
    frames(1);
    const json s = state();
    EXPECT_EQ(s["stack"], json::parse(R"(["Hall", "Pause_Popup"])"));
    EXPECT_EQ(popupFields()["background"], snapshot().string());
    EXPECT_EQ(popupFields()["keyBackEnabled"], false);
    bool screen = false;
    const json events = log(t);
    for (const json& c : events["java"]) screen = screen || c["arg"] == "Glimmora_Pause_Popup";
    EXPECT_TRUE(screen);
}

// The ad banner squeezes the running scene; the snapshot is drawn without the squeeze, which
// the hall gets back at once.
TEST_F(Pause, TheSnapshotLeavesTheBannerSqueezeAsItWas) {
    open(3, 2);
    run("wait 2");
    run("java ScaleMyView 84");
    run("wait 1");
    ASSERT_NEAR(state()["tree"]["scale"][1].get<double>(), 0.85, 1e-4);
    run("tap 56 942");
    EXPECT_TRUE(std::filesystem::exists(snapshot()));
    EXPECT_NEAR(state()["tree"]["scale"][1].get<double>(), 0.85, 1e-4);
}

TEST_F(Pause, WithoutASnapshotThePopupShowsThePlainBackground) {
    open(3, 2);
    run("scene Pause_Popup");
    EXPECT_EQ(popupFields()["background"], "PopUp_Bg.png");
}

// Whatever was planted at the snapshot's name (a folder, a link to a file elsewhere), the
// popup still shows the hall as it was: the picture is saved in the data folder itself, what
// stood there set aside or replaced with one log line, and nothing written through a link.
TEST_F(Pause, ANameTakenByAFolderOrALinkStillGivesTheSnapshot) {
    struct Case {
        const char* what;
        const char* said;
    };
    const Case cases[] = {{"folder", "set aside as"},
                          {"link", "a link stood at"},
                          {"link at the old temporary name", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder elsewhere;
        const std::string victim = elsewhere.path() + "victim.png";
        std::ofstream(victim) << "not a picture";
        std::filesystem::remove(snapshot());
        if (std::string(c.what) == "folder") {
            std::filesystem::create_directory(snapshot());
            std::ofstream(snapshot() / "kept") << "kept";
        } else if (c.said) {
            std::filesystem::create_symlink(victim, snapshot());
        } else {
            std::filesystem::create_symlink(victim, snapshot().string() + ".part");
        }
        open(3, 2);
        run("wait 2");
        const double t = now();
        pause();
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(snapshot())));
        EXPECT_GT(std::filesystem::file_size(snapshot()), 1000u);
        EXPECT_EQ(popupFields()["background"], snapshot().string());
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a picture");
        const json lines = log(t)["log"];
        int said = 0;
        for (const json& line : lines)
            said += !c.said || line["text"].get<std::string>().find(c.said) != std::string::npos;
        EXPECT_EQ(said, c.said ? 1 : 0) << lines.dump();
    }
    std::ifstream kept(snapshot().string() + ".set-aside-1/kept");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

TEST_F(Pause, ThePopupShowsItsBoardAndLocalisedPlates) {
    driver_.reset();
    DriverOptions options = optionsIn(folder_);
    options.deviceLanguage = "de";
    driver_ = std::make_unique<Driver>(options);
    reopen(3);
    run("wait 0.1");  // the hall takes no touch in its first frame
    pause();
    struct Text {
        const char* text;
        double x, y;
    };
    for (const Text& t :
         {Text{"Weiter", 455, 660}, Text{"Neustart", 454, 495}, Text{"Menü", 452, 332}}) {
        const json n = run(std::string("nodes class=Label text=") + t.text)["nodes"];
        ASSERT_EQ(n.size(), 1u) << t.text;
        EXPECT_EQ(n[0]["pos"], json::array({t.x, t.y}));
        EXPECT_EQ(n[0]["font"], "GROBOLD");
        EXPECT_EQ(n[0]["fontSize"], 50);
    }
    EXPECT_EQ(run("nodes texture=Pause_name-panel.png")["nodes"].size(), 3u);
    EXPECT_EQ(run("nodes texture=Pause_main_panel.png")["nodes"][0]["pos"],
              json::parse("[376, 493]"));
}

// The hall stands still under the popup: a waiting customer keeps exactly the patience she
// had, and leaves that long after the hall resumes.
TEST_F(Pause, ResumeGivesBackEveryTimerWhereItStopped) {
    open(1, 6);
    waitForArrival(0);
    run("wait 10");
    const double before = pause(0);
    const double left = before * 0.15;  // seconds of patience she had
    run("wait 5");
    EXPECT_TRUE(paused());
    const double t = now();
    tapPlate(451, 664);  // resume
    EXPECT_EQ(effectsSince(t), std::vector<std::string>{"Tap Button.mp3"});
    run("wait 0.35");
    EXPECT_TRUE(paused());
    ASSERT_TRUE(waitFor([&] { return !paused(); }, 0.2));
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall"])"));
    const double back = now();
    EXPECT_NEAR(hall()["patience"][0].get<double>(), before, 100.0 / 15 * 2 * kFrame);
    ASSERT_TRUE(waitFor([&] { return hall()["girlsInHall"] == 0; }, left + 1));
    EXPECT_NEAR(now() - back, left, 2 * kFrame);
}

TEST_F(Pause, RestartOpensANewHallAndReleasesThePausedOne) {
    open(4, 2);
    run("wait 12");
    pause();
    tapPlate(451, 498);  // restart
    frames(3);
    EXPECT_TRUE(paused());
    ASSERT_TRUE(waitFor([&] { return !paused(); }, 0.1));
    const json s = state();
    EXPECT_EQ(s["stack"], json::parse(R"(["Hall"])")) << "the paused hall is gone";
    EXPECT_EQ(s["transition"], false);
    EXPECT_EQ(s["globals"]["SelectedLevel"], 4);
    EXPECT_EQ(hall()["customersToCome"], 3);  // a hall from the start
    EXPECT_EQ(hall()["girlsInHall"], 0);
}

TEST_F(Pause, MenuFadesToTheLevelScreenAndReleasesThePausedHall) {
    open(4, 2);
    run("wait 5");
    pause();
    tapPlate(448, 334);  // menu
    frames(1);
    json s = state();
    EXPECT_EQ(s["transition"], true);
    EXPECT_EQ(s["running"], "LevelScreen");
    EXPECT_EQ(s["tree"]["duration"], 1.5);
    run("wait 1.6");
    s = state();
    EXPECT_EQ(s["stack"], json::parse(R"(["LevelScreen"])"));
}

TEST_F(Pause, TheBackKeyResumesAtOnceAfterTheFirstSecondAndAHalf) {
    open(3, 2);
    run("wait 5");
    pause();
    run("wait 1");
    run("back");
    frames(2);
    EXPECT_TRUE(paused());
    run("wait 0.5");
    EXPECT_EQ(popupFields()["keyBackEnabled"], true);
    const double t = now();
    run("back");
    frames(1);  // handled in this frame; the pop takes the stage at the next
    frames(1);
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall"])"));
    const json events = log(t);
    bool stopped = false;
    for (const json& e : events["sounds"]) stopped = stopped || e["op"] == "stop-all-effects";
    EXPECT_TRUE(stopped);
}

TEST_F(Pause, ATouchOutsideThePlatesDoesNothing) {
    open(3, 2);
    run("wait 5");
    pause();
    const double t = now();
    for (const char* p : {"700 900", "451 580", "100 100", "640 664"}) {
        run(std::string("tap ") + p);
        run("wait 0.5");
        EXPECT_TRUE(paused()) << p;
    }
    EXPECT_TRUE(effectsSince(t).empty());
    EXPECT_EQ(popupFields()["pressed"], -1);
}

TEST_F(Pause, OnlyTheFirstPlatePressedCounts) {
    open(3, 2);
    run("wait 5");
    pause();
    run("wait 1.6");
    tapPlate(451, 664);  // resume
    run("back");         // and the back key before the popup goes
    tapPlate(448, 334);  // and the menu
    run("wait 1");
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall"])"));
    EXPECT_EQ(state()["transition"], false);
}

TEST_F(Pause, ThePauseButtonIsIgnoredOnceTheLevelHasEnded) {
    open(1, 6);
    waitForArrival(0);
    ASSERT_TRUE(waitFor([&] { return hall()["levelOver"] == true; }, 25));
    const double t = now();
    run("tap 56 942");
    run("wait 1");
    EXPECT_EQ(state()["stack"], json::parse(R"(["Hall"])"));
    EXPECT_FALSE(std::filesystem::exists(snapshot()));
    EXPECT_TRUE(effectsSince(t).empty());
}

}  // namespace
}  // namespace glimmora::testing
