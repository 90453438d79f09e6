// The stand-in room: Done pops it, once.
#include "rooms/stand_in_room.h"

#include "app/scaling.h"
#include "platform/engine.h"

namespace glimmora {

bool StandInRoom::init() {
    if (!SceneLayer::init()) return false;
    auto doneButton =
        eng::MenuItemImage::create("Complete_DoneBtn.png", "", [this](eng::MenuItem*) { done(); });
    auto menu = eng::Menu::create({doneButton});
    menu->setPosition(0.f, 0.f);
    doneButton->setPosition(designPos(384, 512));
    addChild(menu, 0);
    menu_ = menu.get();
    return true;
}

void StandInRoom::done() {
    menu_->setEnabled(false);  // a second press must not pop the hall too
    eng::Engine::current().audio().playEffect("Tap Button.mp3");
    eng::Engine::current().director().popScene();
}

}  // namespace glimmora
