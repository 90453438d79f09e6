// PimpleView's scene content in drawing order: the face view (pimple, lens), the close-up
// (skin, marks, germs), the tray, the held tools with their hit boxes, and the hints.
#include <string>

#include "app/scaling.h"
#include "platform/actions/actions.h"
#include "rooms/pimple/pimple_actions.h"
#include "rooms/pimple/pimple_view.h"

namespace glimmora {

using namespace pimple;

namespace {

// Builds the node tree that the pimple room's steps work on. buildContent fills the squeezed face
// layer first, then the close-up layer, the tray, the held tools with their hit boxes, and the
// hints. Nodes wait in one of several ways: invisible, scaled to zero, transparent, or parked far
// outside the design area, and the step methods bring them in by undoing that same state. Plain
// pointers to the nodes are kept in members, while the parents hold the nodes themselves.
enum class Scale { PerAxis, Uniform, None };

// A sprite at a design position, added to the parent.
eng::Sprite* addSprite(eng::Node& parent, const std::string& image, int z, Vec2 at,
                       Scale scale = Scale::PerAxis) {
    // PerAxis stretches the picture with the screen in both directions, Uniform keeps its
    // proportions, and None leaves the size to the parent or the caller.
    const Scales k = scales();
    auto sprite = eng::Sprite::create(image);
    sprite->setPosition(designPos(at.x, at.y));
    if (scale == Scale::PerAxis) sprite->setScale(k.sx, k.sy);
    if (scale == Scale::Uniform) sprite->setScale(k.s);
    parent.addChild(sprite, z);
    // The plain pointer outlives the local one because the parent took the node in addChild; it is
    // good only as long as the node stays in the tree.
    return sprite.get();
}

eng::Sprite* addHidden(eng::Node& parent, const std::string& image, int z, Vec2 at,
                       Scale scale = Scale::PerAxis) {
    eng::Sprite* sprite = addSprite(parent, image, z, at, scale);
    sprite->setVisible(false);
    return sprite;
}

// The format must hold exactly one integer place: "injury_%d.png" with 3 gives "injury_3.png". A
// result longer than 63 characters would be cut to fit the buffer.
std::string numbered(const char* format, int d) {
    char name[64];
    std::snprintf(name, sizeof name, format, d);
    return name;
}

}  // namespace

void PimpleView::addAfterCharacter(eng::Layer& face) {
    // Right after the face: the brows, towel, ear, cloth and lashes draw over it.
    pimpleSpot_ = addSprite(face, "Pimple.png", 0, kPimpleSpot, Scale::Uniform);
}

// The order counts: among nodes with the same parent and z, the one added later draws on top.
void PimpleView::buildContent() {
    buildFaceView();
    buildCloseUp();
    buildTray();
    buildHeldTools();
    buildHints();
}

void PimpleView::buildFaceView() {
    eng::Layer& face = *faceLayer();
    lensShadow_ = addSprite(face, "Pimple_Tool_Shadow.png", 0, kLensShadow);
    lens_ = addHidden(face, "Pimple_Tool.png", kLensZ, kLensHome);
    makeAvailable(lens_, false);
    // The pulse starts while the lens is still hidden, so it is already running when the lens is
    // shown. The lens swings between 0.8 and 1.2 times the design scale, 0.3 s each way.
    lens_->runAction(pulseForever(0.3f, 0.8f, 1.2f));
}

void PimpleView::buildCloseUp() {
    auto skin = eng::Layer::create();
    // The whole close-up hangs on this layer, so a scale of zero hides skin, marks and germs
    // together until the layer is scaled up.
    skin->setScale(0.f);
    skinLayer_ = skin.get();
    addChild(skin, 0);
    addSprite(*skinLayer_, "Pimple_skin.png", 0, kCentre);

    for (int m = 1; m <= kMarkCount; ++m) {
        marks_[m - 1] = addSprite(*skinLayer_, numbered("injury_%d.png", m), 0, kMarks[m - 1]);
        if (m >= kFirstPulsingMark) {
            // Mark 3 starts at 0.2 s, mark 4 at 0.7 s and mark 12 at 0.2 + 0.5 * 9 = 4.7 s, so the
            // marks do not beat in step.
            const float delay = kMarkPulseStart + kMarkPulseStagger * (m - kFirstPulsingMark);
            mark(m)->runAction(pulseForeverAfter(delay, 0.5f, 0.8f, 1.f));
        }
    }
    // The germs' targets: never seen, only their boxes count.
    for (int m : kGermMarks) mark(m)->setVisible(false);

    const Scales k = scales();
    // A germ is only the picture; what the picker hits is mark kGermMarks[g]. The two tables must
    // keep the same order, so germ 0 stands near mark 10.
    for (int g = 0; g < kGermCount; ++g) {
        const GermPlace& place = kGerms[g];
        auto germ = eng::SkeletonNode::create(place.json, place.atlas, 1.f);
        germ->setToSetupPose();
        germ->setScale(k.sx, k.sy);
        germ->setPosition(designPos(place.pos.x, place.pos.y));
        germ->setRotation(place.rotation);
        germ->setAnimation(kGermTrack, place.animation, true);
        germs_[g] = germ.get();
        skinLayer_->addChild(germ, kGermZ);
    }
}

void PimpleView::buildTray() {
    toolPanel_ = addSprite(*this, "Main_Panel.png", 0, kTray);
    // Icons and shadows are children of the panel, so they stay out of sight with it until it is
    // scaled up, even those already set visible.
    toolPanel_->setScale(0.f);
    for (int d = 1; d <= kToolCount; ++d) {
        const Vec2 slot = kSlots[d - 1];
        shadows_[d - 1] =
            addSprite(*toolPanel_, numbered("Panel_tool_shadow%d.png", d), 0, slot, Scale::Uniform);
        tools_[d - 1] =
            addHidden(*toolPanel_, numbered("Panel_tool%d.png", d), 0, slot, Scale::Uniform);
        makeAvailable(tool(d), false);
        // Icons that are still hidden pulse as well; a step that brings one in has only to show it
        // and make it available.
        tool(d)->runAction(pulseForever(0.5f, 0.9f, 1.f));
    }
    // Shadow and icon take turns in a slot: the shadow shows until the tool comes in. The ointment
    // is the first tool, so it alone starts with its icon shown and available.
    shadow(kOintment)->setVisible(false);
    makeAvailable(tool(kOintment), true);
    tool(kOintment)->setVisible(true);
}

void PimpleView::buildHeldTools() {
    const Scales k = scales();
    eng::Node& room = *this;
    // The held sprites start hidden at the design origin; their place here does not matter,
    // because the step that shows one also positions it.
    creamTube_ = addHidden(room, "Panel_tool_use1.png", kHeldZ, {});
    suctionHead_ = addHidden(room, "Panel_tool_use2.png", kHeldZ, {});
    suctionHead_->setAnchorPoint(kSuctionHeadAnchor);
    sprayCan_ = addHidden(room, "Panel_tool_use3_2.png", kHeldZ, {});
    laserDevice_ = addHidden(room, "Panel_tool_use4_1.png", kHeldZ, {});
    creamBox_ = addSprite(room, "CloseNormal.png", kHitBoxZ, {});
    for (int i = 0; i < 2; ++i) {
        creamBlobs_[i] = addSprite(room, "Panel_tool_use1_2.png", kCreamBlobZ, kCreamBlobs[i]);
        // Zero scale overrides the one addSprite set; moveOintment grows each blob to the uniform
        // design scale.
        creamBlobs_[i]->setScale(0.f);
    }

    auto suction = eng::ParticleSystem::create("Pipe_particle3.plist");
    suction->setScale(k.sx, k.sy);
    // Parked rather than hidden: moveSuction brings the particles to the finger.
    suction->setPosition(kParked);
    suctionParticles_ = suction.get();
    addChild(suction, kSuctionParticlesZ);
    auto spray = eng::ParticleSystem::create("GunSparyParticle.plist");
    spray->setScale(-k.sx, k.sy);  // mirrored: the mist leaves the can to the right
    spray->stopSystem();
    spray->setVisible(false);
    sprayParticles_ = spray.get();
    addChild(spray, kSprayParticlesZ);

    suctionBox_ = addSprite(room, "fullBlocker_new.png", kHitBoxZ, kParked);
    suctionBox_->setScale(kSuctionBoxScaleX * k.sx, k.sy);
    suctionBox_->setRotation(kSuctionBoxRotation);
    sprayBox_ = addSprite(room, "fullBlocker_new.png", kHitBoxZ, kParked);
    sprayBox_->setScale(kSprayBoxScaleX * k.sx, k.sy);
    germBox_ = addSprite(room, "CloseNormal.png", kHitBoxZ, kParked);
    germBox_->setScale(kGermBoxScale * k.sx, kGermBoxScale * k.sy);

    laserBeam_ = addSprite(room, "Panel_tool_use4_2.png", 0, kLaserBeam);
    // The beam stays visible but fully transparent, because tapLaser shows it by fading its
    // opacity up and down.
    laserBeam_->setOpacity(0);
    // Hidden, yet its box is what a tap on the laser's slot hits.
    laserTarget_ = addHidden(room, "Cut_dumy_machin.png", 0, kLaserTarget, Scale::Uniform);
    makeAvailable(laserTarget_, false);

    pickerBack_ = addHidden(room, "Panel_tool_use5_1.png", kPickerBackZ, kPickerHome);
    pickerBack_->setAnchorPoint(kPickerAnchor);
    // One picture per germ, using the image of its mark. As children of the back half they travel
    // with the picker, and since pickGerm shows them one by one, the germs already caught stay on
    // it.
    for (int g = 0; g < kGermCount; ++g) {
        auto picked = eng::Sprite::create(numbered("injury_%d.png", kGermMarks[g]));
        picked->setPosition(kPickedGerm);
        picked->setVisible(false);
        pickedGerms_[g] = picked.get();
        pickerBack_->addChild(picked);
    }
    // The front half is above the back half (502 over 500), so the picked germs, drawn with the
    // back half, appear held between the two.
    pickerFront_ = addHidden(room, "Panel_tool_use5_2.png", kPickerFrontZ, kPickerHome);
    pickerFront_->setAnchorPoint(kPickerAnchor);
}

void PimpleView::buildHints() {
    using namespace eng;
    eng::Node& room = *this;
    for (int d = 1; d <= kToolCount; ++d) {
        toolHints_[d - 1] = addSprite(room, numbered("Pimple_Hint_%d.png", d), 0, kHints);
        // Hints are hidden by scale, not by visibility; hideHint returns them to this same state.
        hint(d)->setScale(0.f);
    }
    startHint_ = addSprite(room, "Hint_start.png", kStartHintZ, kHints);
    startHint_->setScale(0.f);

    handA_ = addSprite(room, "Indication_Hand.png", kHandZ, kHandA, Scale::Uniform);
    handA_->runAction(pulseForever(0.5f, 0.9f, 1.f));
    handB_ = addHidden(room, "Indication_Hand.png", kHandZ, kHandBFrom, Scale::Uniform);
    // One round lasts 1.9 s: tilt for 0.2 s, travel from the tray to the skin in 1.5 s, return in
    // 0.2 s, then straighten at once. Both move targets are absolute, so the rounds do not drift.
    handB_->runAction(RepeatForever::create(Sequence::create(
        RotateTo::create(0.2f, 10.f), MoveTo::create(1.5f, designPos(kHandBTo.x, kHandBTo.y)),
        MoveTo::create(0.2f, designPos(kHandBFrom.x, kHandBFrom.y)), RotateTo::create(0.f, 0.f))));

    const float s = scales().s;
    for (int a = 0; a < kArrowCount; ++a) {
        const ArrowPlace& place = kArrows[a];
        arrows_[a] = addHidden(room, "Hint_Arrow.png", place.z, place.pos);
        arrows_[a]->setRotation(place.rotation);
        // Replaces the per-axis scale from addHidden with a uniform one, so a rotated arrow keeps
        // its shape.
        arrows_[a]->setScale(place.scale * s);
        arrows_[a]->runAction(pulseForever(0.5f, 0.6f, 0.7f));
    }
}

}  // namespace glimmora
