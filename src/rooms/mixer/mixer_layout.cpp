// MixerView's scene content, in drawing order: the wall and the tray with its tools, the honey
// stream and the bowl, the tilt hints, the held tools, the zones, the effects and the hints.
#include <cstdio>
#include <vector>

#include "app/multi_language.h"
#include "app/scaling.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "rooms/mixer/mixer_view.h"

namespace glimmora {

using namespace mixer;
using namespace eng;

// Builds the mixing room's nodes once, hidden or transparent where their step has not come yet, so
// that the step and touch code can show, move and animate them. buildContent runs the builders in
// a row: buildTray fills each tool's icon and shadow, buildBowlAndEffects its held sprite and the
// zones, buildHints its hint and hint hand. Positions are design units that go through designPos,
// and the pointers kept in the members point to children held by their parents.
std::string mixer::numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

namespace {

// A sprite at a scaled design position with the uniform layout scale, added to the parent.
Sprite* addSprite(Node& parent, const std::string& image, Vec2 at, int z = 0) {
    // The local handle ends with this call, so the raw pointer returned is good only while the
    // sprite stays a child.
    auto sprite = Sprite::create(image);
    sprite->setPosition(designPos(at.x, at.y));
    sprite->setScale(scales().s);
    parent.addChild(sprite, z);
    return sprite.get();
}

// The first leg starts wherever the node stands, so callers place it at start beforehand. With a
// pause of 0.3 a round lasts 1.3 seconds; with 0, as for the knife, the delay is left out and it
// lasts 1.
ActionPtr loopBetween(Vec2 start, Vec2 target, float pause) {
    std::vector<FiniteTimeActionPtr> legs{MoveTo::create(1.f, designPos(target.x, target.y))};
    if (pause > 0.f) legs.push_back(DelayTime::create(pause));
    legs.push_back(Place::create(designPos(start.x, start.y)));
    return RepeatForever::create(Sequence::create(legs));
}

}  // namespace

void MixerView::buildContent() {
    buildTray();
    buildBowlAndEffects();
    buildHints();
    buildTouchTilt();
}

void MixerView::buildTray() {
    const Scales k = scales();
    auto room = Layer::create();
    addChild(room, 0);
    Sprite* wall = addSprite(*room, "Mixer_wall_obj.png", kWallDecoration);
    wall->setScale(k.sx, k.sy);
    tray_ = addSprite(*room, "Mixer_panel.png", kTray);
    // The tray's children inherit this uneven scale, so a touch must be taken into the tray's
    // space before it is tested against an icon's box.
    tray_->setScale(k.sx, kTrayScaleY);

    // Tools count from 1, because 0 is kNoTool and the image names start at 1, while kTools is
    // indexed from 0: the honey is d = 2, row 1.
    for (int d = 1; d <= kToolCount; ++d) {
        ToolNodes& tool = nodes(static_cast<Tool>(d));
        const Vec2 slot = kTools[d - 1].slot;
        tool.shadow = addSprite(*tray_, numbered(kShadowFormat, d), slot);
        tool.icon = addSprite(*tray_, numbered(kIconFormat, d), slot);
        tool.icon->setVisible(false);
        // The marker and the visibility both bar a pick-up; comesIn lifts both when the tool's
        // turn comes.
        tool.icon->setOpacity(kNotAvailable);
        tool.icon->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(kPulseSeconds, kPulseLow * k.s), ScaleTo::create(kPulseSeconds, k.s))));
    }
    // Oil opens the chain, so no earlier step calls comesIn for it and its icon and shadow are
    // swapped here.
    nodes(kOil).icon->setOpacity(kAvailable);
    nodes(kOil).icon->setVisible(true);
    nodes(kOil).shadow->setVisible(false);

    for (int i = 0; i < 2; ++i) {
        spareLemons_[i] = addSprite(*tray_, "Panel_Tool_mixer3_2.png", kSpareLemons[i]);
        spareLemons_[i]->setVisible(false);
        lemonShadows_[i] = addSprite(*tray_, "Lemon_Shadow.png", kSpareLemons[i]);
    }
}

void MixerView::buildBowlAndEffects() {
    Node& room = *this;
    honeyStream_ = addSprite(room, "mixer_hony_animation1.png", kHoneyStream, kBowlZ);
    // Transparent rather than hidden: the frames loop all the time and pourHoney only raises the
    // opacity for a while.
    honeyStream_->setOpacity(0);
    std::vector<std::string> stream;
    for (int i = 1; i <= 3; ++i) stream.push_back(numbered("mixer_hony_animation%d.png", i));
    honeyStream_->runAction(RepeatForever::create(Animate::create(stream, kHoneyFrameSeconds)));

    // Back, mixture and front share one z, so the order they are added in keeps the mixture inside
    // the bowl.
    bowlBack_ = addSprite(room, "mixer_bowl_back.png", kBowl, kBowlZ);
    mixture_ = addSprite(room, "oile_animation1.png", kMixture, kBowlZ);
    mixture_->setScale(0.f);  // it grows as the ingredients go in
    bowlFront_ = addSprite(room, "New_Update.png", kBowl, kBowlZ);

    for (int i = 0; i < 2; ++i) {
        tiltHints_[i] = addSprite(room, "hint_Rotate.png", kTiltHints[i], kTiltHintZ);
        tiltHints_[i]->setVisible(false);
        tiltHints_[i]->runAction(RepeatForever::create(Sequence::create(
            RotateTo::create(kTiltRockSeconds, kTiltRock), RotateTo::create(kTiltRockSeconds, 0.f),
            RotateTo::create(kTiltRockSeconds, -kTiltRock),
            RotateTo::create(kTiltRockSeconds, 0.f))));
    }
    // A desktop player tilts with keys: show them (a picture, in every language) beside the
    // first tilt hint.
    if (Engine::current().platform().tiltsByKeys()) {
        auto keys = Sprite::create("Mixer_tilt_keys.png");
        keys->setPosition(designPos(kTiltKeysPicture.x, kTiltKeysPicture.y));
        keys->setScale(scales().s);
        keys->setVisible(false);
        tiltKeys_ = keys.get();
        addChild(keys, kTiltHintZ);
    }

    for (int d = 1; d <= kToolCount; ++d) {
        ToolNodes& tool = nodes(static_cast<Tool>(d));
        tool.held = addSprite(room, kTools[d - 1].held, {0, 0}, kHeldZ);
        tool.held->setVisible(false);
    }

    // Only their boxes count: behind the background, never seen.
    const Scales k = scales();
    auto zone = [&](const Zone& z) {
        Sprite* s = addSprite(room, "fullBlocker_new.png", z.pos, -1);
        // Replaces the uniform scale from addSprite: at a layout scale of 1 the 10-unit picture
        // becomes a 200-unit box for the bottle, 50 for the board.
        s->setScale(z.scale * k.s);
        return s;
    };
    bottleZone_ = zone(kBottleZone);
    jarZone_ = zone(kJarZone);
    boardZone_ = zone(kBoardZone);

    for (Sprite*& drop : oilDrops_) {
        drop = addSprite(room, "mixer_oil_drop.png", kOilDropStart);
        drop->setOpacity(0);
    }

    // These board pieces have z 0, below the bowl's 2, so the bowl covers them until stepLemon
    // slides it away.
    lemonOnBoard_ = addSprite(room, "main_lemon.png", kCuttingSpot);
    lemonOnBoard_->setVisible(false);
    cutLemon_ = addSprite(room, "lemo_cuting.png", kCuttingSpot);
    cutLemon_->setVisible(false);
    cutGuide_ = addSprite(room, "Lemon_indication.png", kCutGuide);
    cutGuide_->setVisible(false);
    squeezingHand_ = addSprite(room, "mixer_lemon_hand1.png", kSqueezingHand);
    squeezingHand_->setVisible(false);
    squeezingHand_->runAction(RepeatForever::create(Animate::create(
        {numbered("mixer_lemon_hand%d.png", 1), numbered("mixer_lemon_hand%d.png", 2)},
        kSqueezeFrameSeconds)));
    lemonDrop_ = addSprite(room, "mixer_lemon_drop.png", kLemonDropStart);
    lemonDrop_->setOpacity(0);
    // Falls and jumps back all the time, unseen at opacity 0; cutLemon opens a one-second window,
    // as long as two falls.
    lemonDrop_->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(kLemonDropSeconds, designPos(kBowl.x, kBowl.y)),
                         Place::create(designPos(kLemonDropStart.x, kLemonDropStart.y)))));
}

void MixerView::buildHints() {
    Node& room = *this;
    for (int d = 1; d <= kToolCount; ++d) {
        ToolNodes& tool = nodes(static_cast<Tool>(d));
        // The five hints share one place, so scale 0 is what hides those not in hand.
        tool.hint = addSprite(room, numbered(kHintFormat, d), kHintPlace);
        tool.hint->setScale(0.f);
    }
    for (int d = 1; d <= kToolCount; ++d) {
        const ToolRow& row = kTools[d - 1];
        ToolNodes& tool = nodes(static_cast<Tool>(d));
        tool.hand = addSprite(room, "Indication_Hand.png", row.handStart, kHintHandZ);
        tool.hand->setVisible(d == kOil);
        tool.hand->runAction(loopBetween(row.handStart, row.handTarget, row.handPause));
    }
    swipeHand_ = addSprite(room, "Indication_Hand.png", kSwipeHandStart, kHintHandZ);
    swipeHand_->setVisible(false);
    swipeHand_->runAction(loopBetween(kSwipeHandStart, kSwipeHandEnd, 0.3f));
}

}  // namespace glimmora
