// The parent's corner: layout, the option switches and their looks.
#include "menus/parent_corner.h"

#include <vector>

#include "app/window_cover.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

namespace {

// Shows one picture button for each comfort option and lets the parent switch it on or off. The
// option's enum value doubles as the menu tag and as the index into options_ and badges_, so a tap
// leads straight from the tag to toggle, which stores the new state and has show redraw the button
// from it. No state is kept here besides the node pointers: what is on is asked of comfortOn each
// time.
struct OptionTile {
    Comfort which;
    const char* picture;
    eng::Vec2 pos;  // design units
};
// The columns lie 140 units to either side of the board's centre at 384. Each option has to appear
// once, because show and inspectFields look up its button by enum value; the order of the rows is
// free.
constexpr std::array<OptionTile, kComfortCount> kTiles{{
    {Comfort::RelaxedPatience, "Parent_relaxed.png", {244, 650}},
    {Comfort::TapToMove, "Parent_tap.png", {524, 650}},
    {Comfort::TiltByTouch, "Parent_tilt.png", {244, 420}},
    {Comfort::HintsEveryTime, "Parent_hints.png", {524, 420}},
}};
// The badge sits on the picture's lower right corner, in the picture's own space.
constexpr eng::Vec2 kBadgePos{140, 12};
constexpr eng::Vec2 kBoardPos{384, 512};
constexpr eng::Vec2 kDonePos{384, 250};
constexpr float kDoneScale = 0.8f;
// An option that is off: its picture faded.
constexpr eng::Color3B kOffTint{170, 165, 180};
constexpr uint8_t kOffOpacity = 150;
// This tag and the next must stay outside 0 to kComfortCount - 1, the range the callback takes for
// options.
constexpr int kBackgroundTag = 100;
constexpr int kDoneTag = 101;

}  // namespace

bool ParentCorner::init() {
    if (!SceneLayer::init()) return false;
    auto callback = [this](eng::MenuItem* item) {
        const int tag = item->getTag();
        if (tag == kDoneTag) {
            close();
        } else if (tag >= 0 && tag < kComfortCount) {
            toggle(static_cast<Comfort>(tag));
        }
        // The background keeps taps from what lies beneath.
    };
    // Three layers of drawing: the dim that keeps taps from what lies beneath, the board, and
    // the buttons on it.
    auto backMenu = eng::Menu::create();
    backMenu->setPosition(0, 0);
    auto background = eng::MenuItemImage::create("PopUp_Bg.png", "PopUp_Bg.png", callback);
    background->setPosition(384, 512);
    backMenu->addItem(background, 0, kBackgroundTag);
    addChild(backMenu, 0);
    auto board = eng::Sprite::create("Parent_board.png");
    board->setPosition(kBoardPos);
    addChild(board, 1);
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    for (const OptionTile& t : kTiles) {
        auto item = eng::MenuItemImage::create(t.picture, t.picture, callback);
        item->setPosition(t.pos);
        menu->addItem(item, 0, static_cast<int>(t.which));
        auto badge = eng::Sprite::create("Parent_on.png");
        badge->setPosition(kBadgePos);
        item->addChild(badge, 1);
        options_[static_cast<size_t>(t.which)] = item.get();
        badges_[static_cast<size_t>(t.which)] = badge.get();
        // Comes after both arrays are filled, since show reads the button and its badge from them.
        show(t.which);
    }
    auto done = eng::MenuItemImage::create("Answer_yes.png", "Answer_yes.png", callback);
    done->setPosition(kDonePos);
    done->setScale(kDoneScale);
    menu->addItem(done, 0, kDoneTag);
    done_ = done.get();
    addChild(menu, 2);
    coverWindow(*background);
    TouchOn();
    return true;
}

// Reads the stored setting itself, so it serves both the first drawing and every change. An option
// that is off gets opacity 150 of 255, about 59 %.
void ParentCorner::show(Comfort c) {
    const bool on = comfortOn(c);
    eng::MenuItemImage* item = options_[static_cast<size_t>(c)];
    item->setColor(on ? eng::kWhite : kOffTint);
    item->setOpacity(on ? 255 : kOffOpacity);
    badges_[static_cast<size_t>(c)]->setTexture(on ? "Parent_on.png" : "Parent_off.png");
}

void ParentCorner::toggle(Comfort c) {
    eng::Engine::current().audio().playEffect("Tap Button.mp3");
    // Has to come before show, which reads the setting back: an option that was off is stored as
    // on and then drawn in full colour.
    setComfort(c, !comfortOn(c));
    show(c);
}

void ParentCorner::close() {
    eng::Engine::current().audio().playEffect("Other button.mp3");
    // Removal may drop the last other owner of this layer; the local pointer keeps it alive until
    // close returns.
    const auto self = shared_from_this();
    removeFromParent();
}

bool ParentCorner::inspectFields(eng::FieldInspector& out) const {
    SceneLayer::inspectFields(out);
    std::vector<bool> on;
    std::vector<const eng::Node*> options, badges;
    // All three lists are filled in the order of kComfortOptions, so the same index means the same
    // option in each.
    for (const ComfortOption& o : kComfortOptions) {
        on.push_back(comfortOn(o.which));
        options.push_back(options_[static_cast<size_t>(o.which)]);
        badges.push_back(badges_[static_cast<size_t>(o.which)]);
    }
    out.field("optionOn", on);
    out.field("option", options);
    out.field("badge", badges);
    out.field("done", std::vector<const eng::Node*>{done_});
    return true;
}

}  // namespace glimmora
