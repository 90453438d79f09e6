// SpaView's scene content, in drawing order, and its two tool panels.
#include "app/scaling.h"
#include "platform/actions/actions.h"
#include "rooms/spa/spa_actions.h"
#include "rooms/spa/spa_view.h"

namespace glimmora {

using namespace spa;

namespace {

// A sprite at a design position with the per-axis layout scale, added to the parent.
eng::Sprite* addSprite(eng::Node& parent, const char* image, int z, Vec2 at) {
    const Scales k = scales();
    auto sprite = eng::Sprite::create(image);
    sprite->setPosition(designPos(at.x, at.y));
    sprite->setScale(k.sx, k.sy);
    // The parent keeps the sprite alive after the local handle is gone. The raw pointer returned
    // is good only as long as the sprite stays a child.
    parent.addChild(sprite, z);
    return sprite.get();
}

eng::ParticleSystem* addEffect(eng::Node& parent, const char* file, int z) {
    auto effect = eng::ParticleSystem::create(file);
    effect->setPosition(designPos(kEffectAway.x, kEffectAway.y));
    // Parked off the screen it emits nothing: a drag that brings it to the finger starts it.
    effect->stopSystem();
    parent.addChild(effect, z);
    return effect.get();
}

}  // namespace

// Creates the sprites that the steps of both modes use, whichever panel follows. It has to run
// before buildToolPanel, because Panel2Come touches the dirt, the pimples and the cheek mask.
// Sprites of one parent with equal z rely on the order of creation, so moving a line can change
// what covers what.
void SpaView::buildContent() {
    const Scales k = scales();
    eng::Layer& face = *faceLayer();
    eng::Node& room = *this;

    for (int i = 0; i < 3; ++i) pimples_[i] = addSprite(room, "Spa_Pimple.png", 0, kPimples[i]);
    for (int i = 0; i < 3; ++i) {
        // Marks use the pimples' own positions, so each one appears where its pimple fades. They
        // stay hidden until stepPluck shows them.
        marks_[i] = addSprite(room, "Spa_Pimple_Dot.png", 0, kPimples[i]);
        marks_[i]->setVisible(false);
    }
    for (int i = 0; i < 3; ++i) {
        pimpleArrows_[i] = addSprite(room, "Hint_Arrow.png", 0, kPimpleArrows[i].pos);
        pimpleArrows_[i]->setRotation(kPimpleArrows[i].rotation);
        pimpleArrows_[i]->setScale(0.f);
    }
    blackheads_ = addSprite(face, "Spa_Nose_Dot.png", 0, kBlackheads);
    // The uniform factor replaces addSprite's per-axis scale, so the image keeps its proportions
    // on screens of another shape.
    blackheads_->setScale(k.s);
    noseStripInHand_ = addSprite(room, "Nose_1.png", 50, kParked);
    noseStripInHand_->setScale(k.s);
    noseStripOnFace_ = addSprite(face, "Nose_1.png", 50, kNoseStripOnFace);
    noseStripOnFace_->setScale(k.s);
    // Hidden by opacity, not by visibility: stepNoseStrip only raises the opacity to reveal it.
    noseStripOnFace_->setOpacity(0);
    darkSpot_ = addSprite(room, "Black_Dot.png", 0, kDarkSpot);
    darkSpot_->setScale(k.s * 0.5f);
    spotArrow_ = addSprite(room, "Hint_Arrow.png", 2, kSpotArrow.pos);
    spotArrow_->setRotation(kSpotArrow.rotation);
    spotArrow_->setScale(0.f);
    creamBlob_ = addSprite(face, "Tube_Cream.png", 50, kCreamBlob);
    creamBlob_->setScale(0.f);
    tubeInHand_ = addSprite(room, "Used_Tube.png", 50, kParked);
    tubeInHand_->setScale(k.s);
    creamInHand_ = addSprite(room, "Spa_creamAppy.png", 0, kParked);
    for (int i = 0; i < 2; ++i) {
        cheekCreams_[i] = addSprite(room, "Spa_creamAppy.png", 0, kCheeks[i]);
        // Must start hidden, since stepCheekCream reads visibility as progress: a left cream
        // visible from the start would skip the left cheek.
        cheekCreams_[i]->setVisible(false);
    }
    cheekMask_ = addSprite(face, "Chick_Mask.png", 0, kCheekMask);
    cheekMask_->setOpacity(0);
    for (int i = 0; i < 2; ++i) {
        hands_[i] = addSprite(room, "Spa_Hand.png", 0, kHands[i]);
        hands_[i]->setScale(1.5f * k.sx, 1.5f * k.sy);
        hands_[i]->setVisible(false);
    }
    // One image serves both hands; the left one is mirrored.
    hands_[0]->setFlipX(true);
    // Behind the background: only their boxes count.
    toolProbe_ = addSprite(room, "Spa_Pimple.png", -10, kParked);
    noseTarget_ = addSprite(room, "Spa_Pimple.png", -1, kNoseTarget);
    demoHand_ = addSprite(room, "Indication_Hand.png", 0, kDemoHandHome);
    // Hidden twice over, by scale and by visibility, so a step has to undo both before the hand is
    // seen.
    demoHand_->setScale(0.f);
    demoHand_->setVisible(false);
    hintBubble_ = addSprite(room, "Hint_1.png", 0, kHintBubble);
    hintBubble_->setScale(0.f);
    dirt_ = addSprite(face, "Spa_Mask_Dirt.png", 0, kDirt);
    dirt_->setOpacity(0);
    showerSpray_ = addEffect(room, "shower_view1_particle.plist", 200);
    steam_ = addEffect(room, "steam (8).plist", 205);
    steam_->setScale(k.s);
    towelInHand_ = addSprite(room, "Used_Towel.png", 500, kParked);
    towelInHand_->setScale(k.s);
    for (int i = 0; i < 5; ++i) {
        // No width: a marker only meets a probe that spans its line.
        markers_[i] = addSprite(room, "Spa_Pimple_Dot.png", 0, kMarkers[i]);
        markers_[i]->setScaleX(0.f);
    }
    for (int i = 0; i < 5; ++i) {
        faceBubbles_[i] = addSprite(room, "bubble_on_face2.png", 0, kFaceBubbles[i]);
        faceBubbles_[i]->setScale(0.f);
        // stepBubbleFoam takes the visible bubbles as the spots already done, so all five have to
        // start hidden.
        faceBubbles_[i]->setVisible(false);
    }
    for (int i = 0; i < 8; ++i) {
        drops_[i] = addSprite(room, "SpaView_Bubble.png", 30, kDrops[i]);
        drops_[i]->setScale(k.s);
        drops_[i]->setVisible(false);
    }
    towelProbe_ = addSprite(room, "SpaView_Bubble.png", 3000, kEffectAway);
    towelProbe_->setScale(1.5f * k.sx, 1.5f * k.sy);
    // Never meant to be seen: stepTowel uses its box, half as large again as a drop, to find the
    // drops under the towel.
    towelProbe_->setVisible(false);
}

void SpaView::buildToolPanel() {
    // Level 1 is the facial; any other value gets the steam treatment.
    if (WhichSpaLevel == 1) {
        Panel1Come();
    } else {
        Panel2Come();
    }
}

// Here mode counts from 0: 0 is the facial and 1 the steam treatment, as in kModeTools. Only that
// mode's entries of tools_ are filled, and shadows_ only for tools that have a shadow, so code
// using either must stay within the current mode.
eng::Layer* SpaView::buildPanel(int mode) {
    const Scales k = scales();
    auto panel = eng::Layer::create();
    panel_ = panel.get();
    addSprite(*panel_, "Spa_Panel.png", 0, kPanelImage);
    for (int t = kModeTools[mode].first; t <= kModeTools[mode].last; ++t) {
        const ToolSpec& spec = kTools[t];
        // The shadow goes in before its tool, and the panel image before both, so that at equal z
        // the tool lies on top.
        if (spec.shadow != nullptr)
            shadows_[t] = addSprite(*panel_, spec.shadow, 0, spec.shadowPos);
        tools_[t] = addSprite(*panel_, spec.image, 0, spec.home);
        // Only the vertical scale is replaced; the horizontal one stays as addSprite set it.
        if (spec.squeezed) tools_[t]->setScaleY(0.85f * k.sy);
        // A tool with a shadow is not in play yet; the steam treatment's also start hidden.
        if (spec.shadow != nullptr) {
            tools_[t]->setOpacity(0);
            if (mode == 1) tools_[t]->setVisible(false);
        }
    }
    panelMode_ = mode;
    // The local handle keeps the panel alive while it is filled; from here on the room holds it.
    // The steam panel sits at z 3, above the room's many sprites at z 0.
    addChild(panel, mode == 0 ? 0 : 3);
    return panel_;
}

void SpaView::Panel1Come() {
    buildPanel(0);
    tools_[kPlucker]->runAction(pulseForever(kComesInPulse, 1.f));
    // The last cream already pulses at its place off the screen, so ToolOutSide only has to slide
    // it in.
    tools_[kLastCream]->runAction(pulseForever(kComesInPulse, 1.f));
    constexpr const char* kLightImages[2] = {"Laser_Light_1.png", "Laser_Light_2.png"};
    // The lights are children of the laser and move with it, so the panel must be built first.
    for (int i = 0; i < 2; ++i) {
        laserLights_[i] = addSprite(*tools_[kLaser], kLightImages[i], 0, kLaserLight);
        laserLights_[i]->setPosition(kLaserLight);  // the laser's own space, unscaled
        laserLights_[i]->setOpacity(250);
        laserLights_[i]->setRotation(15.f);
        laserLights_[i]->setVisible(false);
    }
}

void SpaView::Panel2Come() {
    // The steam treatment starts on a dirty face.
    dirt_->setOpacity(255);
    for (eng::Sprite* pimple : pimples_) pimple->setVisible(true);
    // A finished facial leaves the mask fully opaque, so it is cleared for this treatment.
    cheekMask_->setOpacity(0);
    buildPanel(1);
    tools_[kBubbleMask]->runAction(pulseForever(1.1f, 0.9f));
}

}  // namespace glimmora
