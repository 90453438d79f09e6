// The hall's life: initialisation in its order, the back key, and what it reports to tools.
#include "hall/hall.h"

#include <vector>

#include "app/comfort_options.h"
#include "app/game_state.h"
#include "app/scaling.h"
#include "app/scene_factories.h"
#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "fx/hint_animation.h"
#include "platform/director/transition.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

using namespace hall;

namespace {
// Keys of the timers that init starts. They must stay distinct, since the scheduler tells pending
// timers apart by key.
constexpr const char* kStarViewKey = "StarView";
constexpr const char* kFacesKey = "Faces";
constexpr const char* kCheckerKey = "GirlChecker";
}  // namespace

Hall::~Hall() = default;

// Builds the hall in a fixed order: level and options first, then the customer totals, then the
// nodes, and the timers last, so no timer callback is registered before the things built here
// exist. If the base layer fails, nothing is built or scheduled.
bool Hall::init() {
    if (!SceneLayer::init()) return false;
    TouchActiveDelay(0.f);

    auto hint = HintAnimation::create();
    addChild(hint, kHintZ);
    // A plain pointer for later use; the layer's child list holds the hint after the local shared
    // pointer goes, so hint_ is good only while the hint stays a child.
    hint_ = hint.get();

    demoClass::TesselPromotion_HideMoreButton();

    hallLevel_ = SelectedLevel;
    relaxedPatience_ = comfortOn(Comfort::RelaxedPatience);
    hintsEveryTime_ = comfortOn(Comfort::HintsEveryTime);
    tapToMove_ = comfortOn(Comfort::TapToMove);
    // Levels count from 1 and the table from 0: level 1 reads entry 0, level kLevels reads entry
    // kLevels - 1. For a level outside that range the table is not read and customerCount_ keeps
    // the value it already had.
    if (hallLevel_ >= 1 && hallLevel_ <= kLevels)
        customerCount_ = kLevelTable[hallLevel_ - 1].customers;
    // Both counters start from the full total, so they must be set after the table lookup.
    customersToCome_ = customerCount_;
    customersLeft_ = customerCount_;

    auto background = eng::Sprite::create(kBackground);
    background->setPosition(designPos(kBackgroundPos.x, kBackgroundPos.y));
    // Width and height scale separately, so the picture may stretch to fit the screen's shape.
    background->setScale(scales().sx, scales().sy);
    addChild(background, 0);
    for (int i = 0; i < customerCount_; ++i) buildCustomer(i);
    buildEntrance();
    chooseWaitSpots();
    AddTool();
    buildStations();
    buildPanel();
    buildTop();
    buildHeldRing();

    schedule(
        kStarViewKey, [this](float) { StarView(); }, kStarViewEvery, kStarViewRepeats,
        kStarViewFirst);
    // Unlike the StarView timer, which has a set repeat count, this one repeats until it is
    // unscheduled.
    schedule(
        kCheckerKey, [this](float) { GirlChecker(); }, kCheckerEvery, eng::kRepeatForever,
        kCheckerFirst);
    schedule(kFacesKey, [this](float) { updateFaces(); });

    demoClass::TesselPromotion_ShowHomeScreenPopup(false);
    GoogleAnalytics::sendScreen("Glimmora_Hall");
    scheduleKeyBack();
    return true;
}

// Stops the hall's activity before the level map is even created, because the new scene and its
// fade are built as arguments while the hall is still in place.
void Hall::keyBackClicked() {
    stopEverything();
    leaveFor(eng::TransitionFade::create(kBackKeyFade, scenes::levelMap()));
}

// The flag is set before the director is called, so code that runs during the switch already sees
// the hall as leaving.
void Hall::leaveFor(const eng::ScenePtr& fade) {
    leaving_ = true;
    eng::Engine::current().director().replaceScene(fade);
}

// Stations are numbered from 1, so station 3 reads stations_[2]. The number is not checked:
// callers must pass 1 up to the number of stations, and the markers must already be built. The
// point is in the space of the marker's parent.
eng::Vec2 Hall::stationPoint(int station) const {
    return stations_[static_cast<size_t>(station - 1)].marker->getPosition();
}

// Only reads state, but follows the progress bar, patience bars and customer records without null
// checks, so it may be called only after init has succeeded.
bool Hall::inspectFields(eng::FieldInspector& out) const {
    SceneLayer::inspectFields(out);
    out.field("hallLevel", hallLevel_);
    out.field("customerCount", customerCount_);
    out.field("customersToCome", customersToCome_);
    out.field("customersLeft", customersLeft_);
    out.field("girlsInHall", girlsInHall_);
    out.field("toolCount", toolCount_);
    out.field("entryBusy", entryBusy_);
    out.field("levelOver", levelOver_);
    out.field("leaving", leaving_);
    out.field("hintMode", hintMode_);
    out.field("relaxedPatience", relaxedPatience_);
    out.field("hintsEveryTime", hintsEveryTime_);
    out.field("tapToMove", tapToMove_);
    out.field("heldByTap", heldByTap_);
    out.field("heldRing", std::vector<const eng::Node*>{heldRing_});
    out.field("selectedGirl", selectedGirl_);
    out.field("selectedTool", selectedTool_);
    out.field("pickupPoint", std::vector<float>{pickupPoint_.x, pickupPoint_.y});
    out.field("levelCoins", levelCoins_);
    // The percentage the bar holds now, next to the figure earnedProgress works out, so the two
    // can be compared.
    out.field("levelProgress", levelProgress_->getPercentage());
    out.field("earnedProgress", earnedProgress());
    // The result, once the popup has opened.
    out.field("levelWon", levelWon_);
    out.field("starsWon", starsWon_);
    out.field("resultLayer", std::vector<const eng::Node*>{resultLayer_});

    // Per customer, in index order, customerCount entries.
    std::vector<const eng::Node*> figures, countdowns;
    // These lists run in parallel: index 2 in each describes customer 2. Every pass of the loop
    // must add one entry to each list, or later customers would shift.
    std::vector<int> looks, coins, treatments, stations, countdown;
    std::vector<bool> seated;
    std::vector<eng::Vec2> spots;
    std::vector<float> patience;
    for (int i = 0; i < customerCount_; ++i) {
        const Customer& c = customer(i);
        figures.push_back(c.figure());
        looks.push_back(c.look);
        coins.push_back(c.customerCoins);
        treatments.push_back(c.treatmentsLeft);
        stations.push_back(c.stationOf);
        seated.push_back(c.seatedFlag);
        spots.push_back(c.waitSpot);
        patience.push_back(c.patienceBar->getPercentage());
        // The label is held weakly: once it is gone this adds null, which keeps the indexes in
        // step. The raw pointer does not keep the label alive.
        countdowns.push_back(c.countdownLabel.lock().get());
        countdown.push_back(c.countdown);
    }
    out.field("customerFigure", figures);
    out.field("look", looks);
    out.field("customerCoins", coins);
    out.field("treatmentsLeft", treatments);
    out.field("stationOf", stations);
    out.field("seatedFlag", seated);
    out.field("waitSpot", spots);
    out.field("patience", patience);
    out.field("countdownLabel", countdowns);
    out.field("countdown", countdown);

    // Sprites are copied one by one into lists of const Node pointers, the type the inspector is
    // given for nodes. Entry 0 of markers and chairs is station 1 in stationPoint's numbering.
    std::vector<const eng::Node*> markers, chairs, waiting, tools;
    for (const Station& s : stations_) {
        markers.push_back(s.marker);
        chairs.push_back(s.chair);
    }
    for (const eng::Sprite* w : waitingChairs_) waiting.push_back(w);
    for (const eng::Sprite* t : toolSprites_) tools.push_back(t);
    out.field("stationMarker", markers);
    out.field("stationChair", chairs);
    out.field("waitingChair", waiting);
    out.field("toolSprite", tools);
    out.field("toolHome", std::vector<eng::Vec2>(toolHomes_.begin(), toolHomes_.end()));
    return true;
}

}  // namespace glimmora
