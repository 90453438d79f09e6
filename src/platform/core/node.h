// The scene-graph node: transform, tree, z-order, tag, visibility, opacity and tint, plus the
// per-node doors into the action manager and the scheduler. Nodes are shared_ptr-owned: a
// parent owns its children, the director owns the scenes; actions and timers die with the node.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace eng {

class Action;
class Node;
class Renderer;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

// Scheduled callbacks receive the time since their last call (seconds).
using TimerCallback = std::function<void(float)>;
inline constexpr unsigned kRepeatForever = 0xffffffffu;

// The engine's kinds of node, so that code telling them apart (every frame, often) needs no
// run-time type lookup. A class adds its kind in its constructor; subclasses keep their bases'.
enum class NodeKind : uint32_t {
    Sprite = 1u << 0,
    Label = 1u << 1,
    Layer = 1u << 2,
    Scene = 1u << 3,
    Menu = 1u << 4,
    MenuItem = 1u << 5,
    MenuItemImage = 1u << 6,
    ProgressTimer = 1u << 7,
    Skeleton = 1u << 8,
    Particles = 1u << 9,
    Transition = 1u << 10,
    RenderTexture = 1u << 11,
};

class Node : public std::enable_shared_from_this<Node> {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create() { return std::make_shared<Node>(); }

    // Name of the node's class as the driver reports it ("Sprite", "Hall", ...).
    virtual const char* className() const { return "Node"; }
    uint64_t id() const { return id_; }
    // It is of that kind (or of a class derived from it).
    bool isKind(NodeKind k) const { return (kinds_ & static_cast<uint32_t>(k)) != 0; }

    // ---- tree ----
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int z);
    void addChild(const NodePtr& child, int z, int tag);
    // cleanup: also stop the child's actions and timers (always done when it is destroyed).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getParent() const { return parent_; }
    Node* getChildByTag(int tag) const;
    // Children in drawing order: ascending z, ties by order of insertion.
    const std::vector<NodePtr>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    // Change this node's z among its siblings (re-sorted; insertion order refreshed).
    void setZOrder(int z);
    int getZOrder() const { return z_; }
    uint64_t getOrderOfArrival() const { return arrival_; }

    // ---- transform ----
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    // The anchor in content units.
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Uniform scale; with differing axes the x factor.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, positive is clockwise on screen.
    void setRotation(float deg) { rotation_ = deg; }
    float getRotation() const { return rotation_; }
    // Layers, scenes and menus: the position places the bottom-left corner; the anchor only
    // serves as the pivot of scale and rotation.
    void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchorForPosition_ = v; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    // Parent space <- node space.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The node's own rectangle after its transform, in the parent's space. Children do not count.
    virtual Rect getBoundingBox() const;

    // ---- look ----
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // It and all its ancestors are visible.
    bool isShown() const;
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    // ---- stage ----
    // On stage: part of the running scene (or of a transition's scenes).
    bool isRunning() const { return running_; }
    // Entering the stage resumes the subtree's timers and actions (but for nodes the game
    // paused) and registers its input; leaving pauses and unregisters them. Overrides must
    // call the base.
    virtual void onEnter();
    virtual void onExit();
    // Drawing hook; the renderer visits the tree and calls it with the node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld);
    // True when its own drawing would hide everything drawn before it (an opaque full-screen
    // picture); the renderer then leaves out what lies beneath. Children do not count.
    virtual bool coversOutput(Renderer&, const AffineTransform& /*toWorld*/) { return false; }

    // ---- actions ----
    // Runs the action on this node; if the node is not on stage it waits until it is.
    Action* runAction(const ActionPtr& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- scheduler ----
    // Calls fn every interval seconds (0: every frame), repeat+1 times (kRepeatForever: no end),
    // the first call after delay seconds (or after interval when delay is 0). A key already
    // scheduled on this node keeps its pending timer and only takes the new interval.
    void schedule(const std::string& key, TimerCallback fn, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    // One call after delay seconds.
    void scheduleOnce(const std::string& key, TimerCallback fn, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    bool isScheduled(const std::string& key) const;
    // Freeze / thaw this node's own timers and actions (not its children's). The pause is a
    // state of the node: timers and actions added while it holds wait too, and it outlasts the
    // node's last timer or action ending and the node leaving and re-entering the stage.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    // Paused by the game (not merely off stage).
    bool isPaused() const { return paused_; }
    // Its timers and actions stand still: off stage, or paused by the game.
    bool isHeld() const { return !running_ || paused_; }

    // Cleanup when the node leaves the tree for good: its actions and timers end, and so do the
    // children's.
    virtual void cleanup();

    // ---- engine bookkeeping ----
    // The action manager's and the scheduler's entries for this node, each stamped with the one
    // it belongs to, so that each finds its own at once and never takes another engine's (or
    // a gone one's) for its own. Theirs alone to set.
    struct EngineEntry {
        void* entry = nullptr;
        uint64_t owner = 0;
    };
    EngineEntry& actionEntry() const { return actionEntry_; }
    EngineEntry& timerEntry() const { return timerEntry_; }

  protected:
    void addKind(NodeKind k) { kinds_ |= static_cast<uint32_t>(k); }

    // Sizes that game code and backends need when drawing.
    Vec2 position_;
    Vec2 anchor_{0.f, 0.f};
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchorForPosition_ = false;

  private:
    void insertChild(const NodePtr& child, int z, int tag);
    void sortChildren() const;

    uint64_t id_;
    uint32_t kinds_ = 0;
    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenDirty_ = false;
    int z_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = -1;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = kWhite;
    bool running_ = false;
    bool paused_ = false;
    mutable EngineEntry actionEntry_, timerEntry_;
};

// The node as a T (a class naming its kind as T::kKind), or null when it is not one.
template <class T>
T* nodeCast(Node* n) {
    return n && n->isKind(T::kKind) ? static_cast<T*>(n) : nullptr;
}
template <class T>
const T* nodeCast(const Node* n) {
    return n && n->isKind(T::kKind) ? static_cast<const T*>(n) : nullptr;
}

}  // namespace eng
