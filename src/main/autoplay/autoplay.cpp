// The run: to the level map, then each level of the range in turn (a lost level is played
// again, up to the tries allowed), then the map read back at the end.
#include "main/autoplay/autoplay.h"

#include <cstdio>
#include <string>

#include "main/autoplay/album.h"
#include "main/autoplay/hall_play.h"
#include "main/autoplay/hall_sight.h"
#include "main/autoplay/menus_play.h"
#include "main/autoplay/screens.h"
#include "platform/engine.h"

namespace glimmora::autoplay {

namespace {

class Run {
  public:
    Run(eng::Engine& engine, Hand::FrameRunner runFrame, const AutoplayOptions& options)
        : engine_(engine),
          hand_(engine, std::move(runFrame), options.style),
          album_(options.pictures, options.snapshot),
          o_(options) {}

    AutoplayResult run() {
        try {
            toLevelMap(hand_, album_);
            bool inHall = false;
            for (int level = o_.first; level <= o_.last; ++level) {
                if (!playLevel(level, inHall)) {
                    result_.error = "level " + std::to_string(level) + " was lost " +
                                    std::to_string(o_.tries) + " times";
                    finish(inHall);
                    return result_;
                }
            }
            finish(inHall);
            result_.ok = true;
        } catch (const Stuck& e) {
            char at[64];
            std::snprintf(at, sizeof at, " (on %s, at %.2f s of game time)",
                          nameOf(screenOf(hand_.look())), hand_.now());
            result_.error = e.what() + std::string(at);
            album_.take("stuck", true);
        } catch (const Stopped&) {
            result_.ok = true;  // the player closed the window
        }
        result_.pictures = album_.files();
        result_.touchMoves = hand_.movesSent();
        result_.tiltSamples = hand_.tiltsSent();
        return result_;
    }

  private:
    // Plays the level until it is won or the tries are used up. `inHall`: the hall of this
    // level is already on stage (the popup's buttons led there); on return, whether the
    // popup's next button led to a hall rather than to the map.
    bool playLevel(int level, bool& inHall) {
        for (int attempt = 1; attempt <= o_.tries; ++attempt) {
            if (!inHall) openLevel(hand_, level);
            forgetEvents();
            LevelReport report;
            report.level = level;
            report.attempt = attempt;
            report.customers = seeHall(hand_.look()).toCome;
            watch(Moment::LevelStarted, report);
            const auto moment = [&](Moment m) {
                watch(m, report);
                if (m == Moment::RoomLeft) forgetEvents();
            };
            HallPlay play{hand_, album_, report, moment, o_.say, level == o_.last};
            say("level " + std::to_string(level) + ": " + std::to_string(report.customers) +
                (report.customers == 1 ? " customer" : " customers") +
                (attempt > 1 ? ", try " + std::to_string(attempt) : ""));
            playHall(play);
            readResult(hand_, report);
            album_.take("result", true);
            watch(Moment::LevelEnded, report);
            forgetEvents();
            say("level " + std::to_string(level) + ": " + (report.won ? "won" : "lost") + ", " +
                std::to_string(report.stars) + " stars, progress " +
                std::to_string(report.progress) + " %, " + std::to_string(report.served) + " of " +
                std::to_string(report.customers) + " customers served, " +
                std::to_string(report.coins) + " coins earned, " +
                std::to_string(report.coinsTotal) + " in all");
            result_.plays.push_back(report);
            const bool again = !report.won && attempt < o_.tries;
            inHall = leaveResult(hand_, again) == Screen::Hall;
            hand_.frames(2);  // the hall that went is freed
            watch(Moment::LevelLeft, report);
            if (report.won) return true;
        }
        return false;
    }

    void finish(bool inHall) {
        if (inHall) backToMap(hand_);
        hand_.waitFor([](const SceneView& v) { return screenOf(v) == Screen::LevelMap; }, 4);
        hand_.frames(2);
        const MapSight map = readMap(hand_.look());
        result_.mapUnlocked = map.unlocked;
        result_.mapStars = map.stars;
        result_.mapCoins = map.coins;
        album_.take("level-map-end");
    }

    // Nobody reads the engine's event log during a run (sounds, Java calls, log lines): it is
    // emptied after every room and every level, so a long run's memory stays flat.
    void forgetEvents() { engine_.events().clear(); }

    void say(const std::string& line) {
        if (o_.say) o_.say(line);
    }
    void watch(Moment m, const LevelReport& r) {
        if (o_.watch) o_.watch(m, r);
    }

    eng::Engine& engine_;
    Hand hand_;
    Album album_;
    const AutoplayOptions& o_;
    AutoplayResult result_;
};

}  // namespace

AutoplayResult autoplay(eng::Engine& engine, Hand::FrameRunner runFrame,
                        const AutoplayOptions& options) {
    return Run(engine, std::move(runFrame), options).run();
}

}  // namespace glimmora::autoplay
