// Menus of image items. A menu claims a touch that begins on one of its enabled, shown items
// (topmost menu first) and swallows it; the item shows its selected image while held and fires
// its callback when the touch ends on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/layer.h"
#include "platform/core/sprite.h"

namespace eng {

class MenuItem;
using MenuCallback = std::function<void(MenuItem*)>;

class MenuItem : public Node {
  public:
    static constexpr NodeKind kKind = NodeKind::MenuItem;
    MenuItem() { addKind(kKind); }
    const char* className() const override { return "MenuItem"; }
    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate();
    // Hit area in the parent (menu) space.
    Rect rect() const { return getBoundingBox(); }

  protected:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
  public:
    static constexpr NodeKind kKind = NodeKind::MenuItemImage;
    MenuItemImage();
    // Selected and disabled images may be empty: the normal image is shown instead.
    static std::shared_ptr<MenuItemImage> create(const std::string& normal,
                                                 const std::string& selected, MenuCallback cb = {},
                                                 const std::string& disabled = {});
    const char* className() const override { return "MenuItemImage"; }

    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    // The image shown now (normal, selected or disabled).
    const TexturePtr& currentTexture() const;
    const TexturePtr& normalTexture() const { return normal_; }
    const TexturePtr& selectedTexture() const { return selectedTex_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

  private:
    TexturePtr normal_, selectedTex_, disabled_;
};
using MenuItemPtr = std::shared_ptr<MenuItem>;
using MenuItemImagePtr = std::shared_ptr<MenuItemImage>;

class Menu : public Layer {
  public:
    static constexpr NodeKind kKind = NodeKind::Menu;
    Menu();
    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> create(const std::vector<MenuItemPtr>& items);
    const char* className() const override { return "Menu"; }

    // The item keeps the tag it was given before, unless one is passed here.
    void addItem(const MenuItemPtr& item, int z = 0) { addChild(item, z); }
    void addItem(const MenuItemPtr& item, int z, int tag) { addChild(item, z, tag); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    // The topmost enabled, shown item under a world point, or null.
    MenuItem* itemForWorldPoint(Vec2 world) const;
    // Touch handling driven by the touch dispatcher (touch id claimed by this menu). A menu
    // follows one touch at a time: while one is held it claims no other.
    bool touchBegan(Vec2 world);
    void touchMoved(Vec2 world);
    void touchEnded(Vec2 world);
    void touchCancelled();

    void onEnter() override;
    void onExit() override;

  private:
    bool enabled_ = true;
    std::weak_ptr<Node> held_;  // the item under the claimed touch
    bool tracking_ = false;
};
using MenuPtr = std::shared_ptr<Menu>;

}  // namespace eng
