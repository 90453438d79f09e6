// Menus and image items. The touch dispatcher decides which menu claims a touch; the menu
// then tracks the held item until the touch ends.
#include "platform/core/menu.h"

#include "platform/engine.h"

namespace eng {

// ---- items ----

void MenuItem::setEnabled(bool e) {
    enabled_ = e;
    // Clears the flag directly instead of calling unselected(), so an override of that is not run;
    // enabling the item again leaves it unselected.
    if (!e) selected_ = false;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may replace itself or remove this item: keep both alive for the call.
    MenuCallback cb = callback_;
    // lock() gives null, not an exception, for an item no shared_ptr owns, so the callback still
    // runs.
    std::shared_ptr<Node> keep = weak_from_this().lock();
    cb(this);
}

MenuItemImage::MenuItemImage() {
    addKind(kKind);
    anchor_ = {0.5f, 0.5f};
}

std::shared_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal,
                                                     const std::string& selected, MenuCallback cb,
                                                     const std::string& disabled) {
    auto item = std::make_shared<MenuItemImage>();
    item->setNormalImage(normal);
    if (!selected.empty()) item->setSelectedImage(selected);
    if (!disabled.empty()) item->setDisabledImage(disabled);
    item->setCallback(std::move(cb));
    return item;
}

void MenuItemImage::setNormalImage(const std::string& file) {
    normal_ = Engine::current().textures().addImage(file);
    // The normal image alone sets the content size, and through it the hit area that rect()
    // reports.
    setContentSize(normal_->size);
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    selectedTex_ = file.empty() ? nullptr : Engine::current().textures().addImage(file);
}

void MenuItemImage::setDisabledImage(const std::string& file) {
    disabled_ = file.empty() ? nullptr : Engine::current().textures().addImage(file);
}

const TexturePtr& MenuItemImage::currentTexture() const {
    // Disabled is tested first, so it wins over selected; a state without its own image falls
    // through to the normal one.
    if (!enabled_ && disabled_) return disabled_;
    if (selected_ && selectedTex_) return selectedTex_;
    return normal_;
}

void MenuItemImage::draw(Renderer& renderer, const AffineTransform& toWorld) {
    const TexturePtr& tex = currentTexture();
    if (!tex) return;
    DrawParams p;
    p.toWorld = toWorld;
    p.opacity = getOpacity();
    p.tint = getColor();
    // The whole texture is stretched over the content size: a 120x60 selected image on an item
    // sized 100x50 by its normal image is drawn at 100x50.
    renderer.drawTexture(*tex, Rect(0, 0, tex->size.width, tex->size.height),
                         Rect(0, 0, contentSize_.width, contentSize_.height), p);
}

// ---- menu ----

Menu::Menu() {
    addKind(kKind);
}

std::shared_ptr<Menu> Menu::create() {
    return std::make_shared<Menu>();
}

std::shared_ptr<Menu> Menu::create(const std::vector<MenuItemPtr>& items) {
    auto m = std::make_shared<Menu>();
    for (const MenuItemPtr& i : items) m->addItem(i);
    return m;
}

MenuItem* Menu::itemForWorldPoint(Vec2 world) const {
    if (!enabled_ || !isShown()) return nullptr;
    const Vec2 local = convertToNodeSpace(world);
    const std::vector<NodePtr>& kids = getChildren();
    // Children are sorted in drawing order, so walking backwards meets the topmost first: of two
    // overlapping items at z 0 and z 5, the one at 5 is returned. Only direct children are tested,
    // as rect() is in this menu's space.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = nodeCast<MenuItem>(it->get());
        if (!item || !item->isEnabled() || !item->isShown()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Vec2 world) {
    // One touch at a time: a second finger must not take over (and strand) the held item.
    if (tracking_) return false;
    MenuItem* item = itemForWorldPoint(world);
    if (!item) return false;
    tracking_ = true;
    // A weak reference, so holding an item does not keep it alive; once it is destroyed, lock()
    // yields null and later steps skip it.
    held_ = item->weak_from_this();
    item->selected();
    return true;
}

void Menu::touchMoved(Vec2 world) {
    if (!tracking_) return;
    MenuItem* item = itemForWorldPoint(world);
    std::shared_ptr<Node> held = held_.lock();
    if (item == held.get()) return;
    if (auto* old = nodeCast<MenuItem>(held.get())) old->unselected();
    // Off every item held_ stays empty while tracking_ remains true, so the finger can slide back
    // onto an item and select it.
    held_.reset();
    if (item) {
        held_ = item->weak_from_this();
        item->selected();
    }
}

void Menu::touchEnded(Vec2 world) {
    if (!tracking_) return;
    // The touch state is reset before activate(), because the callback may take this menu off
    // stage and onExit() must then find no touch to cancel.
    tracking_ = false;
    std::shared_ptr<Node> held = held_.lock();
    held_.reset();
    auto* item = nodeCast<MenuItem>(held.get());
    if (!item) return;
    item->unselected();
    // The end point is tested afresh, so an item that was disabled, hidden or moved away meanwhile
    // does not fire.
    if (itemForWorldPoint(world) == item) item->activate();
}

void Menu::touchCancelled() {
    tracking_ = false;
    std::shared_ptr<Node> held = held_.lock();
    held_.reset();
    if (auto* item = nodeCast<MenuItem>(held.get())) item->unselected();
}

void Menu::onEnter() {
    Layer::onEnter();
    if (Engine* e = Engine::currentOrNull()) e->input().addMenu(this);
}

void Menu::onExit() {
    if (Engine* e = Engine::currentOrNull()) e->input().removeMenu(this);
    // Unselects the held item without firing it; a tracking_ left true would make touchBegan()
    // refuse each touch after the menu re-enters.
    if (tracking_) touchCancelled();
    Layer::onExit();
}

}  // namespace eng
