// The parent's gate: layout, the hold on the padlock and the ring that shows it.
#include "menus/parent_gate.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "app/window_cover.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

namespace {

constexpr eng::Vec2 kLockPos{384, 580};
constexpr float kRingRadius = 130.f;  // design units, from the padlock's middle
constexpr eng::Vec2 kCrossPos{384, 300};
constexpr uint8_t kDarkBead = 90;  // opacity of a bead not yet lit
constexpr eng::Color3B kDarkTint{150, 140, 160};
constexpr const char* kHoldKey = "hold";

}  // namespace

// lock_, beads_ and cross_ are plain pointers taken after addChild; the child tree keeps those
// nodes alive once the local pointers go.
bool ParentGate::init() {
    if (!SceneLayer::init()) return false;
    TouchOn();
    auto dim = eng::Sprite::create("PopUp_Bg.png");
    dim->setPosition(384, 512);
    addChild(dim, 0);
    coverWindow(*dim);
    auto board = eng::Sprite::create("Parent_board.png");
    board->setPosition(384, 512);
    addChild(board, 0);

    auto lock = eng::Sprite::create("Parent_lock.png");
    lock->setPosition(kLockPos);
    addChild(lock, 1);
    lock_ = lock.get();
    for (int i = 0; i < kBeads; ++i) {
        // Clockwise from the top, as a clock's hand fills the ring.
        const double a = 2 * std::numbers::pi * i / kBeads;
        auto bead = eng::Sprite::create("Parent_bead.png");
        // Sine goes with x and cosine with y, so bead 0 (a = 0) lands at (384, 710), right above
        // the padlock, and bead 3 (a = pi / 2) at (514, 580), to its right.
        bead->setPosition(kLockPos.x + kRingRadius * static_cast<float>(std::sin(a)),
                          kLockPos.y + kRingRadius * static_cast<float>(std::cos(a)));
        addChild(bead, 1);
        beads_[static_cast<size_t>(i)] = bead.get();
    }
    // Needs beads_ filled, since it writes to each entry.
    showBeads(0);

    auto cross = eng::MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png",
                                            [this](eng::MenuItem*) { close(); });
    auto menu = eng::Menu::create();
    menu->addItem(cross, 0, 0);
    menu->setPosition(kCrossPos);
    addChild(menu, 2);
    cross_ = cross.get();
    return true;
}

// Repaints the whole ring for any count, so the same call fills and empties it; tick() compares
// against the lit_ stored here.
void ParentGate::showBeads(int lit) {
    lit_ = lit;
    for (int i = 0; i < kBeads; ++i) {
        eng::Sprite* bead = beads_[static_cast<size_t>(i)];
        const bool on = i < lit;
        bead->setOpacity(on ? 255 : kDarkBead);
        bead->setColor(on ? eng::kWhite : kDarkTint);
    }
}

void ParentGate::ccTouchesBegan(const eng::TouchSet& touches) {
    // A second finger (or two at once) is not a parent's steady press.
    if (holding_ || touches.size() > 1) {
        // Returning without the base call keeps this press from starting a new hold right after
        // the old one ends.
        stopHold();
        return;
    }
    SceneLayer::ccTouchesBegan(touches);
}

void ParentGate::onTouchBegan() {
    if (lock_->getBoundingBox().containsPoint(touchPoint_)) startHold();
}

void ParentGate::onTouchMoved() {
    if (!holding_) return;
    const eng::Vec2 d = touchPoint_ - holdAt_;
    // Measured from where the hold began, not from the last move, so a slow drift adds up. Moving
    // 18 across and 24 up is exactly 30 and still holds.
    if (std::hypot(d.x, d.y) > kStillRadius) stopHold();
}

void ParentGate::onTouchEnded() {
    stopHold();
}

void ParentGate::onTouchCancelled() {
    stopHold();
}

void ParentGate::startHold() {
    holding_ = true;
    heldFor_ = 0.f;
    holdAt_ = touchPoint_;
    schedule(kHoldKey, [this](float dt) { tick(dt); });
}

void ParentGate::stopHold() {
    // Makes repeated calls harmless: lifting the finger after the ring has filled finds no hold
    // and changes nothing.
    if (!holding_) return;
    holding_ = false;
    heldFor_ = 0.f;
    unschedule(kHoldKey);
    showBeads(0);
}

void ParentGate::tick(float dt) {
    heldFor_ += dt;
    // One bead per 0.25 s: 0.8 s gives 3.2, so 3 beads. The cap matters when a late frame
    // overshoots: 3.3 s would give 13.
    const int lit = std::min(kBeads, static_cast<int>(heldFor_ / kHoldSeconds * kBeads));
    // A long frame may light several beads at once; the sound then plays once and only the newest
    // bead pulses.
    if (lit > lit_) {
        eng::Engine::current().audio().playEffect("Tap Button.mp3");
        beads_[static_cast<size_t>(lit - 1)]->runAction(eng::Sequence::create(
            eng::ScaleTo::create(0.1f, 1.3f), eng::ScaleTo::create(0.1f, 1.f)));
        showBeads(lit);
    }
    if (heldFor_ < kHoldSeconds) return;
    holding_ = false;
    unschedule(kHoldKey);
    eng::Engine::current().audio().playEffect("PARTICLE 1.mp3");
    // The gate goes first; what opens takes its place over the main screen.
    const auto self = shared_from_this();
    // The reference in self keeps the gate alive past its removal, because onPassed_ is a member
    // and is still read below.
    removeFromParent();
    if (onPassed_) onPassed_();
}

void ParentGate::close() {
    eng::Engine::current().audio().playEffect("Other button.mp3");
    unschedule(kHoldKey);
    // Holds the gate until this method returns, as removal may drop its last other owner.
    const auto self = shared_from_this();
    removeFromParent();
}

bool ParentGate::inspectFields(eng::FieldInspector& out) const {
    SceneLayer::inspectFields(out);
    out.field("holding", holding_);
    out.field("heldFor", heldFor_);
    out.field("beadsLit", lit_);
    out.field("lock", std::vector<const eng::Node*>{lock_});
    out.field("cross", std::vector<const eng::Node*>{cross_});
    return true;
}

}  // namespace glimmora
