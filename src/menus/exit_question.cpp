// The exit question: layout and its two answers.
#include "menus/exit_question.h"

#include <vector>

#include "app/window_cover.h"
#include "bridge/demo_class.h"
#include "platform/core/sprite.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

namespace {

constexpr eng::Vec2 kBoardPos{384, 500};
constexpr eng::Vec2 kDoorPos{384, 600};
constexpr eng::Vec2 kYesPos{264, 330};
constexpr eng::Vec2 kNoPos{504, 330};
constexpr int kZ = 20000000;  // over every popup of the scene
// The callback tells the menu's three items apart by these tags. kBackground matches neither
// answer, so a tap on the dim does nothing.
enum Tag { kBackground, kYes, kNo };

void leaveTheGame() {
    eng::Engine::current().audio().stopAllEffects();
    demoClass::ExitFlow();
}

}  // namespace

// One key press has three outcomes: leave at once where the platform doesn't ask, close a question
// that is already open, or open a new one. `question` is the caller's handle, and it must be the
// same one on every press, or a second press would open another question instead of closing the
// first.
void ExitQuestion::backKey(eng::Node& host, eng::NodeRef<ExitQuestion>& question) {
    if (!eng::Engine::current().platform().asksBeforeExit()) {
        leaveTheGame();
        return;
    }
    if (auto open = question.lock()) {
        open->stay();
        return;
    }
    // create() gives null when init fails; then neither `question` nor the host is touched, and
    // the next press tries again.
    auto asked = create();
    if (!asked) return;
    eng::Engine::current().audio().playEffect("Other button.mp3");
    question = asked;
    host.addChild(asked, kZ);
}

bool ExitQuestion::init() {
    if (!SceneLayer::init()) return false;
    auto callback = [this](eng::MenuItem* item) {
        if (item->getTag() == kYes) leave();
        if (item->getTag() == kNo) stay();
    };
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    auto dim = eng::MenuItemImage::create("PopUp_Bg.png", "PopUp_Bg.png", callback);
    dim->setPosition(384, 512);
    menu->addItem(dim, 0, kBackground);
    auto board = eng::Sprite::create("Exit_board.png");
    board->setPosition(kBoardPos);
    auto door = eng::Sprite::create("Exit_door.png");
    door->setPosition(kDoorPos);
    // The menu holds the item once it is added, so the raw pointer kept in yes_ or no_ stays good
    // after the local one goes.
    auto add = [&](const char* image, eng::Vec2 at, int tag) {
        auto item = eng::MenuItemImage::create(image, image, callback);
        item->setPosition(at);
        menu->addItem(item, 1, tag);
        return item.get();
    };
    yes_ = add("Answer_yes.png", kYesPos, kYes);
    no_ = add("Answer_no.png", kNoPos, kNo);
    addChild(menu, 0);
    // Drawn over the dim and under the answers: the answers' menu is the menu's own children.
    menu->addChild(board, 0);
    // Dim, board and door share z 0 and are added in that order; the answers have z 1.
    menu->addChild(door, 0);
    coverWindow(*dim);
    return true;
}

void ExitQuestion::leave() {
    leaveTheGame();
    // The parent's hold on this layer ends with removeFromParent, and the call may come from a
    // button inside the layer. This extra reference keeps the object alive until the method
    // returns.
    const auto self = shared_from_this();
    removeFromParent();
}

void ExitQuestion::stay() {
    eng::Engine::current().audio().playEffect("Other button.mp3");
    const auto self = shared_from_this();
    removeFromParent();
}

bool ExitQuestion::inspectFields(eng::FieldInspector& out) const {
    SceneLayer::inspectFields(out);
    out.field("yes", std::vector<const eng::Node*>{yes_});
    out.field("no", std::vector<const eng::Node*>{no_});
    return true;
}

}  // namespace glimmora
