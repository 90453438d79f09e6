// A treatment's start: the coins booked, her patience frozen, a little scene of the treatment
// left on her in the hall (each room's own, below), the room told who she is and what to do,
// and the room pushed over the hall (its row of hall_rooms.h). What follows in the hall (the
// countdown, then her reward or her next request) is queued now and runs when the room has popped
// and the hall is on stage again.
#include <string>

#include "app/game_state.h"
#include "hall/hall.h"
#include "hall/hall_actions.h"
#include "hall/hall_rooms.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"

namespace glimmora {

using namespace hall;

namespace {

struct DecorationSprite {
    const char* image;
    eng::Vec2 pos;
    float scale;
    float rotation;
    int z;
};
// The two massaging hands of the facial and the three places each of them rubs.
constexpr DecorationSprite kSpaHands[2] = {{"Spa_Hand.png", {-57, 105}, 0.1f, 90.f, 13},
                                           {"Spa_Hand.png", {57, 105}, 0.1f, 0.f, 13}};
constexpr eng::Vec2 kSpaHandRub[2][3] = {{{-17, 138}, {-14, 131}, {-17, 135}},
                                         {{17, 138}, {14, 131}, {17, 135}}};
constexpr float kRubSeconds = 0.3f;
constexpr const char* kSteamParticles = "steam (8).plist";
constexpr eng::Vec2 kSteamPos{20, 100};
constexpr float kSteamScale = 0.2f;
constexpr DecorationSprite kSteamer{"Tool_0_PopUp.png", {20, 100}, 2.f, 0.f, 13};
// The mask bowl, drawn back to front, with the spoon stirring in it.
constexpr DecorationSprite kMaskBowl[4] = {{"mixer_bowl_back.png", {24, 101}, 0.1f, 0.f, 3},
                                           {"honey_haddle_1.png", {35, 111}, 0.25f, 0.f, 3},
                                           {"oile_animation1.png", {24, 98}, 0.15f, 0.f, 3},
                                           {"New_Bowl_Front.png", {24, 101}, 0.1f, 0.f, 3}};
constexpr int kStirringSpoon = 1;
constexpr eng::Vec2 kStir[3] = {{30, 111}, {33, 113}, {35, 111}};
constexpr DecorationSprite kPimpleTool{"PanelTool_3.png", {24, 101}, 1.f, 0.f, 3};

eng::Sprite* addDecoration(eng::Node& figure, const DecorationSprite& d) {
    auto sprite = eng::Sprite::create(d.image);
    sprite->setPosition(d.pos);
    sprite->setScale(d.scale);
    sprite->setRotation(d.rotation);
    figure.addChild(sprite, d.z);
    // Shown for the treatment, then never again: it goes.
    sprite->runAction(eng::Sequence::create(wait(kTreatmentSeconds), eng::RemoveSelf::create()));
    return sprite.get();
}

void loopThrough(eng::Node& node, const eng::Vec2 (&points)[3]) {
    node.runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveTo::create(kRubSeconds, points[0]), eng::MoveTo::create(kRubSeconds, points[1]),
        eng::MoveTo::create(kRubSeconds, points[2]))));
}

}  // namespace

namespace hall {

void decorateFacial(eng::Node& figure) {
    for (int h = 0; h < 2; ++h) loopThrough(*addDecoration(figure, kSpaHands[h]), kSpaHandRub[h]);
}

void decorateSteam(eng::Node& figure) {
    auto steam = eng::ParticleSystem::create(kSteamParticles);
    steam->setPosition(kSteamPos);
    steam->setScale(kSteamScale);
    figure.addChild(steam, kSteamer.z);
    // Gone, not hidden, when the treatment is over: a hidden emitter would go on working.
    steam->runAction(eng::Sequence::create(wait(kTreatmentSeconds), eng::RemoveSelf::create()));
    addDecoration(figure, kSteamer);
}

void decorateMask(eng::Node& figure) {
    for (int k = 0; k < 4; ++k) {
        eng::Sprite* part = addDecoration(figure, kMaskBowl[k]);
        if (k == kStirringSpoon) loopThrough(*part, kStir);
    }
}

void decoratePimple(eng::Node& figure) {
    addDecoration(figure, kPimpleTool);
}

}  // namespace hall

void Hall::CallView(int i, int tool) {
    Customer& c = customer(i);
    if (tool < 1 || tool > kTools || tool != c.treatmentsLeft) return;
    const RoomRow& room = kRooms[tool - 1];

    if (tool == 1) {
        // Her last treatment keeps the station taken for its 10 s as well.
        stations_[static_cast<size_t>(c.stationOf - 1)].marker->runAction(eng::Sequence::create(
            opacity(0), eng::FadeTo::create(kTreatmentSeconds, kStationFree)));
    }
    --c.treatmentsLeft;
    c.customerCoins += kCoinsPerTreatment;
    levelCoins_ += kCoinsPerTreatment;
    c.coinLabel->setString(std::to_string(c.customerCoins));

    c.sprite(CustomerSprite::RequestBubble)->setVisible(false);
    c.sprite(CustomerSprite::PatienceFrame)->setVisible(false);
    c.patienceBar->setVisible(false);
    c.figure()->stopAllActions();
    c.patienceBar->stopAllActions();

    room.decorate(*c.figure());

    SelectedCharacter = c.look;
    if (room.spaLevel) WhichSpaLevel = room.spaLevel;
    eng::Engine::current().director().pushScene(room.room());

    startCountdown(i);
    c.figure()->runAction(eng::Sequence::create(wait(kTreatmentSeconds), call([this, i, tool] {
                                                    if (tool == 1)
                                                        HidePopup(i);
                                                    else
                                                        DecresProgress(i);
                                                })));
    if (tool >= 2) {
        // The tool just used goes dark, the next one lights up.
        c.requestIcons[static_cast<size_t>(tool - 1)]->setColor(eng::kBlack);
        c.requestIcons[static_cast<size_t>(tool - 2)]->setColor(eng::kWhite);
    }
}

}  // namespace glimmora
