// The salon hall, the scene a level is played in: customers come in through the door, wait on
// chairs losing patience, are dragged to stations and served with the panel's tools, each
// tool pushing its treatment room over the hall. The class is split by responsibility:
// hall.cpp (life and inspection), hall_layout.cpp (building), hall_customers.cpp (entries and
// exits), hall_faces.cpp (expressions), hall_timers.cpp (patience, countdowns, rewards),
// hall_touch.cpp (serving), hall_tap.cpp (serving by taps, a parent's option),
// hall_treatment.cpp (the room hand-over), hall_result.cpp (level end), hall_pause.cpp.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "app/scene_layer.h"
#include "hall/hall_layout.h"
#include "platform/core/label.h"
#include "platform/core/progress_timer.h"
#include "platform/core/sprite.h"
#include "platform/skeleton/skeleton_node.h"

namespace glimmora {

class HintAnimation;

class Hall : public SceneLayer {
  public:
    static eng::ScenePtr scene() { return sceneWith<Hall>(); }
    static std::shared_ptr<Hall> create() { return createLayer<Hall>(); }
    const char* className() const override { return "Hall"; }

    ~Hall() override;
    bool init() override;
    void keyBackClicked() override;
    bool inspectFields(eng::FieldInspector& out) const override;

    // ---- customers: entry, waiting, exit ----
    // Walks customer `customersToCome` in; n is the count before the caller took her.
    void GirlEntry(int n);
    void StarView();
    void GirlChecker();
    void Setentry();
    // Walks customer i out through the door.
    void GirlExit(int i);

    // ---- patience, countdowns, rewards ----
    // Starts or resumes customer i's patience from where her bar stands.
    void DecresProgress(int i);
    // One tick of customer i's treatment countdown.
    void DecreaseTimer(int i);
    // Shows customer i's reward.
    void HidePopup(int i);

    // ---- serving ----
    // Tool count, every customer's treatments and her request icons.
    void AddTool();
    // Starts treatment `tool` on customer i and pushes its room; any tool but the one she
    // needs next does nothing.
    void CallView(int i, int tool);

    // ---- level end ----
    void LevelFailed();
    void Level_complete_popup(bool success);
    void callHall();
    void callLevel();

    // ---- pause ----
    void CallPause();

  protected:
    void onTouchBegan() override;
    void onTouchMoved() override;
    void onTouchEnded() override;

  private:
    // Fades to the scene; from now on the hall only plays on (see leaving_).
    void leaveFor(const eng::ScenePtr& fade);

    struct Customer {
        // Standing (the figure that carries everything else), sitting, side, back.
        std::array<eng::SkeletonNode*, hall::kPoses> poseFigures{};
        eng::SkeletonNode* figure() const { return poseFigures[hall::kStanding]; }
        eng::SkeletonNode* pose(hall::Pose p) const { return poseFigures[p]; }
        std::array<eng::Sprite*, 7> sprites{};  // by hall::CustomerSprite
        eng::Sprite* sprite(hall::CustomerSprite s) const {
            return sprites[static_cast<size_t>(s)];
        }
        std::array<eng::Sprite*, hall::kTools> requestIcons{};
        eng::ProgressTimer* patienceBar = nullptr;
        eng::Label* earnedLabel = nullptr;
        eng::Label* coinLabel = nullptr;
        std::weak_ptr<eng::Label> countdownLabel;  // the latest treatment's, while it shows
        int countdown = 0;
        int look = 0;  // 1..4
        int customerCoins = 0;
        int treatmentsLeft = 0;  // also the tool she needs next
        int stationOf = 0;       // 1-based; 0 before she is seated
        bool seatedFlag = false;
        eng::Vec2 waitSpot;
        std::optional<hall::Face> face;  // what her figures show; none before the first frame
        bool leaving = false;            // on her way out, served or not
    };
    struct Station {
        eng::Sprite* marker = nullptr;  // its opacity says whether the station is free
        eng::Sprite* chair = nullptr;
    };

    // hall_layout.cpp
    void buildCustomer(int i);
    void buildEntrance();  // door, reward probe, waiting chairs
    void chooseWaitSpots();
    void buildStations();  // markers, chairs, tables
    void buildPanel();     // decor and the tools
    void buildTop();       // counter, coin box, pause button, level progress

    // hall_customers.cpp
    // Calls the next customer in when no entry is under way and someone is left to come.
    void takeNextCustomer();
    void slideDoor();

    // hall_faces.cpp
    // Every frame: each customer's face follows what she is going through.
    void updateFaces();
    void showFace(Customer& c, hall::Face face);

    // hall_timers.cpp
    void runHintCheck();
    void collectRewards(eng::Vec2 p);
    void raiseProgress(int step);
    // The progress the player has earned, 0..100: where the bar comes to rest once every
    // collected step has run, counting steps still waiting for their delay. The level is
    // judged by this, not by the bar's momentary value, so a step collected just before the
    // last exit ends still counts.
    float earnedProgress() const;

    // hall_touch.cpp
    bool pickUpCustomer();
    // The customer a touch at p picks up (arrived, not seated, on top), or -1.
    int pickableAt(eng::Vec2 p) const;
    bool pickUpTool();
    void dragCustomer();
    void dragTool();
    bool dropTool();
    void dropCustomer();
    void seat(int i, int station);
    // The five conditions of a valid drop of tool k at p on customer i.
    bool acceptsTool(int i, int tool, eng::Vec2 p) const;
    void tintIcons(int i, int current);
    void showHint(eng::Vec2 from, eng::Vec2 to);

    // hall_tap.cpp: with the parent's tap to move, a customer or a tool tapped stays in hand
    // (with a ring around it) until the next touch puts it where that touch lands.
    void buildHeldRing();
    // Every touch: where it began, how far it has gone.
    void trackTouch(bool began);
    // At the start of a touch with something in hand: it goes where the finger came down (a
    // free chair tapped seats her there), or, on another customer or tool, that one is taken
    // instead.
    void placeHeld();
    // At the end of a touch that picked something up without moving: keep it in hand. False
    // when the touch was no such tap.
    bool keepTapped();
    void showHeldRing(const eng::Node& around);
    void hideHeldRing();
    // A free station whose chair is under the point, or 0.
    int freeStationAt(eng::Vec2 p) const;
    // A picked-up customer put back on her spot with her patience running again.
    void putBack(int i);

    // hall_treatment.cpp
    void startCountdown(int i);

    // hall_result.cpp
    bool pressPopupButtons();

    // hall_pause.cpp
    bool pressPause();

    eng::Vec2 stationPoint(int station) const;
    Customer& customer(int i) { return customers_[static_cast<size_t>(i)]; }
    const Customer& customer(int i) const { return customers_[static_cast<size_t>(i)]; }

    // ---- level state ----
    int hallLevel_ = 0;
    int customerCount_ = 0;
    int customersToCome_ = 0;
    int customersLeft_ = 0;
    int girlsInHall_ = 0;
    int toolCount_ = 0;
    bool entryBusy_ = false;
    bool levelOver_ = false;
    // The hall has asked for the fade to another scene. It plays on until the fade ends, but a
    // hall the player left calls nobody in, shows no hint and ends no level: nothing it does
    // then may reach the saved progress.
    bool leaving_ = false;
    bool hintMode_ = false;
    // The parent's options, as they stood when the hall opened.
    bool relaxedPatience_ = false;
    bool hintsEveryTime_ = false;
    bool tapToMove_ = false;
    // Tap to move: what selectedGirl_ / selectedTool_ name is in hand between touches.
    bool heldByTap_ = false;
    bool placing_ = false;  // the touch under way puts what was in hand
    eng::Vec2 touchStart_;
    float touchTravel_ = 0.f;  // design units, the furthest the touch got from its start
    eng::Sprite* heldRing_ = nullptr;
    int selectedGirl_ = 0;  // 1-based; 0 = none
    int selectedTool_ = 0;  // 1..4; 0 = none
    eng::Vec2 pickupPoint_;
    int levelCoins_ = 0;
    // Where the level progress bar is heading: the steps of collections whose delay has run.
    float progressGoal_ = 0.f;
    // Steps collected whose delay has not run yet.
    int pendingProgress_ = 0;

    std::array<Customer, hall::kMaxCustomers> customers_{};
    std::array<Station, hall::kStations> stations_{};
    std::array<eng::Sprite*, hall::kWaitingChairs> waitingChairs_{};
    std::array<eng::Sprite*, hall::kTools> toolSprites_{};
    std::array<eng::Vec2, hall::kTools> toolHomes_{};

    HintAnimation* hint_ = nullptr;
    eng::Sprite* hallDoor_ = nullptr;
    eng::Vec2 doorHome_;
    eng::Sprite* tapProbe_ = nullptr;
    eng::Label* countLabel_ = nullptr;
    eng::Sprite* pauseButton_ = nullptr;
    eng::ProgressTimer* levelProgress_ = nullptr;

    // The result popup, once the level has ended.
    bool levelWon_ = false;
    int starsWon_ = 0;
    eng::Layer* resultLayer_ = nullptr;
    eng::Sprite* replayButton_ = nullptr;
    eng::Sprite* nextButton_ = nullptr;
};

}  // namespace glimmora
