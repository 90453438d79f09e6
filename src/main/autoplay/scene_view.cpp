// One look at the node tree on stage: a flat list in tree order, each thing with its world
// transform carried down from its parent, and its place in the drawing order (children below
// z 0 are drawn before their parent).
#include "main/autoplay/scene_view.h"

#include <algorithm>
#include <charconv>

#include "platform/core/label.h"
#include "platform/core/menu.h"
#include "platform/core/progress_timer.h"
#include "platform/core/sprite.h"
#include "platform/director/director.h"
#include "platform/director/transition.h"
#include "platform/skeleton/skeleton_node.h"

namespace glimmora::autoplay {

namespace {

// A missing texture gives an empty name instead of a crash; otherwise the view points into the
// texture's own string.
std::string_view nameOf(const eng::TexturePtr& t) {
    return t ? std::string_view(t->name) : std::string_view();
}

// Each edge may fall short by one unit: on a screen 1024 wide, a box from x 1 to 1023 still covers
// it.
bool covers(const eng::Rect& box, const eng::Rect& screen) {
    constexpr float kSlack = 1;
    return box.minX() <= screen.minX() + kSlack && box.minY() <= screen.minY() + kSlack &&
           box.maxX() >= screen.maxX() - kSlack && box.maxY() >= screen.maxY() - kSlack;
}

// Each node gets its own order number in a look, so there are no ties and an unstable sort is
// enough.
void byDrawingOrder(std::vector<const Seen*>& list) {
    std::sort(list.begin(), list.end(),
              [](const Seen* a, const Seen* b) { return a->order < b->order; });
}

}  // namespace

// The whole text must be the number: "12" gives 12 and "-3" gives -3, while "12/20", "+5", an
// empty text and a value too large for int give nothing.
std::optional<int> numberIn(std::string_view text) {
    int n = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return n;
}

// Worked out on the first call and then kept. The node's bounding box is in its parent's space,
// hence the parent's transform and not toWorld. That first call reads the live node, which must
// still exist.
const eng::Rect& Seen::box() const {
    if (!boxKnown_) {
        box_ = parentToWorld_.applyToRect(node_->getBoundingBox());
        boxKnown_ = true;
    }
    return box_;
}

// Room for the busiest scene (the hall of level 20 holds about a thousand nodes) from the
// start: a look never grows the autoplay's memory as the levels fill up.
SceneView::SceneView() {
    items_.reserve(2048);
}

void SceneView::look(const eng::Director& director) {
    // Clearing keeps the reserved memory, but ends the life of every Seen from the look before:
    // pointers to them must not be used after this.
    items_.clear();
    // No backdrop yet: orders start at 0, so with -1 nothing counts as covered.
    backdrop_ = -1;
    drawn_ = 0;
    const eng::Size space = director.getWinSize();
    screen_ = eng::Rect(0, 0, space.width, space.height);
    const eng::Scene* scene = director.getRunningScene();
    fading_ = director.isInTransition() || eng::nodeCast<eng::TransitionFade>(scene);
    // During a transition the list stays empty, so searches find nothing until the new scene
    // stands alone.
    if (!scene || fading_) return;
    visit(*scene, -1, eng::AffineTransform::identity(), true);
}

// Lists a node before its children but numbers it after those below z 0. A parent with children at
// z -1 and z 0 gets indices 0, 1, 2 and orders 1, 0, 2: tree searches rely on the index, covering
// on the order.
void SceneView::visit(const eng::Node& node, int parent, const eng::AffineTransform& parentToWorld,
                      bool shown) {
    // A hidden ancestor hides the whole subtree; the node's own flag is kept apart in ownFlag.
    shown = shown && node.isVisible();
    const int index = int(items_.size());
    {
        // The reference lives only in this block, because the recursion below adds to items_ and
        // may move its elements.
        Seen& s = items_.emplace_back();
        s.parent = parent;
        s.z = node.getZOrder();
        s.pos = node.getPosition();
        s.toWorld = parentToWorld.concat(node.nodeToParentTransform());
        s.size = node.getContentSize();
        s.anchorInPoints = node.getAnchorPointInPoints();
        s.node_ = &node;
        s.parentToWorld_ = parentToWorld;
        s.scaleX = node.getScaleX();
        s.scaleY = node.getScaleY();
        s.rotation = node.getRotation();
        s.opacity = node.getOpacity();
        s.color = node.getColor();
        s.ownFlag = node.isVisible();
        s.shown = shown;
        // The first matching type decides; a node of none of these types keeps the default kind
        // and stays in the list, since its children need it as a parent.
        if (auto* sprite = eng::nodeCast<eng::Sprite>(&node)) {
            s.kind = SeenKind::Picture;
            s.picture = nameOf(sprite->getTexture());
        } else if (auto* item = eng::nodeCast<eng::MenuItemImage>(&node)) {
            s.kind = SeenKind::Button;
            s.picture = nameOf(item->currentTexture());
        } else if (auto* bar = eng::nodeCast<eng::ProgressTimer>(&node)) {
            s.kind = SeenKind::Bar;
            if (bar->getSprite()) s.picture = nameOf(bar->getSprite()->getTexture());
            s.percent = bar->getPercentage();
        } else if (auto* label = eng::nodeCast<eng::Label>(&node)) {
            s.kind = SeenKind::Text;
            s.text = label->getString();
        } else if (auto* figure = eng::nodeCast<eng::SkeletonNode>(&node)) {
            s.kind = SeenKind::Figure;
            s.picture = figure->getJsonFile();
        }
    }
    // items_ may grow below: keep what the children need by value.
    const eng::AffineTransform toWorld = items_[size_t(index)].toWorld;
    const auto& children = node.getChildren();
    // Stops at the first child at z 0 or above, so this counts on the children being sorted by z.
    size_t c = 0;
    for (; c < children.size() && children[c]->getZOrder() < 0; ++c)
        visit(*children[c], index, toWorld, shown);
    {
        Seen& s = items_[size_t(index)];
        s.order = drawn_++;
        // Orders only grow during the walk, so the last opaque picture over the full screen wins,
        // and whatever was drawn before it counts as covered.
        if (s.kind == SeenKind::Picture && s.shown && s.opacity == 255 && covers(s.box(), screen_))
            backdrop_ = s.order;
    }
    for (; c < children.size(); ++c) visit(*children[c], index, toWorld, shown);
}

// Only the thing's own opacity is tested, not its parents'. The backdrop itself passes, as its
// order equals backdrop_.
bool SceneView::visible(const Seen& s) const {
    if (!s.shown || s.opacity == 0) return false;
    const eng::Rect& box = s.box();
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    if (!box.intersectsRect(screen_)) return false;
    return s.order >= backdrop_;
}

// Of several matches the one drawn first, the furthest back, is returned; list order would not do,
// as a child below z 0 is listed after its parent but drawn before it.
const Seen* SceneView::find(std::string_view picture) const {
    const Seen* first = nullptr;
    for (const Seen& s : items_)
        if (s.picture == picture && visible(s) && (!first || s.order < first->order)) first = &s;
    return first;
}

std::vector<const Seen*> SceneView::findAll(std::string_view picture) const {
    std::vector<const Seen*> out;
    for (const Seen& s : items_)
        if (s.picture == picture && visible(s)) out.push_back(&s);
    byDrawingOrder(out);
    return out;
}

// Unlike findAll, takes hidden and covered things too, and leaves them in tree order.
std::vector<const Seen*> SceneView::every(std::string_view picture) const {
    std::vector<const Seen*> out;
    for (const Seen& s : items_)
        if (s.picture == picture) out.push_back(&s);
    return out;
}

const Seen* SceneView::child(const Seen& parent, std::string_view picture) const {
    // Indices serve as parent links, so the thing passed in must come from this same look. With p
    // 3, entries with parents 3, 4, 3 belong to the subtree, and one with parent 0 ends it.
    const int p = indexOf(parent);
    // Its subtree follows it in the look and ends at the first thing hung higher up.
    for (size_t i = size_t(p) + 1; i < items_.size() && items_[i].parent >= p; ++i)
        if (items_[i].parent == p && items_[i].picture == picture) return &items_[i];
    return nullptr;
}

// Direct children only, hidden ones included: deeper descendants are walked over, as their parent
// index is above p.
std::vector<const Seen*> SceneView::children(const Seen& parent) const {
    const int p = indexOf(parent);
    std::vector<const Seen*> out;
    for (size_t i = size_t(p) + 1; i < items_.size() && items_[i].parent >= p; ++i)
        if (items_[i].parent == p) out.push_back(&items_[i]);
    return out;
}

// Visible labels from back to front, so a text on top of others comes later in the list.
std::vector<const Seen*> SceneView::texts() const {
    std::vector<const Seen*> out;
    for (const Seen& s : items_)
        if (s.kind == SeenKind::Text && visible(s)) out.push_back(&s);
    byDrawingOrder(out);
    return out;
}

}  // namespace glimmora::autoplay
