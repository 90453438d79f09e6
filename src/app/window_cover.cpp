#include "app/window_cover.h"

#include <cmath>
#include <vector>

#include "platform/engine.h"

namespace glimmora {

namespace {

constexpr const char* kCoverKey = "coverWindow";
constexpr float kOverscan = 1.f;  // design units

struct Carried {
    eng::Node* node;
    float scaleX, scaleY;  // as the popup built it, for the dimmer's own scale then
};

struct Cover {
    float scaleX, scaleY;  // the dimmer's scale when it was first fitted
    std::vector<Carried> carried;
};

void fit(eng::Node& dim, const Cover& cover) {
    const eng::Node* parent = dim.getParent();
    const eng::Size content = dim.getContentSize();
    if (!parent || content.width <= 0.f || content.height <= 0.f) return;
    const eng::AffineTransform toWorld = parent->nodeToWorldTransform();
    // Scaled to nothing (a popup before it grows): nothing to cover yet.
    if (std::fabs(toWorld.a) < 1e-4f || std::fabs(toWorld.d) < 1e-4f) return;
    const eng::Size window = eng::Engine::current().director().getWinSize();
    // A unit past every edge: a box that ends a hair short of one would leave its last row of
    // pixels undimmed once rounded.
    const float sx = (window.width + 2 * kOverscan) / (content.width * toWorld.a);
    const float sy = (window.height + 2 * kOverscan) / (content.height * toWorld.d);
    dim.setScale(sx, sy);
    dim.setPosition(toWorld.inverse().apply({window.width / 2.f, window.height / 2.f}));
    for (const Carried& c : cover.carried)
        c.node->setScale(c.scaleX * cover.scaleX / sx, c.scaleY * cover.scaleY / sy);
}

}  // namespace

void coverWindow(eng::Node& dim) {
    Cover cover{dim.getScaleX(), dim.getScaleY(), {}};
    for (const eng::NodePtr& child : dim.getChildren())
        cover.carried.push_back({child.get(), child->getScaleX(), child->getScaleY()});
    fit(dim, cover);
    // Every frame: the squeezes above it may come later (the level map sets its popup back to
    // full height after adding it) or run as actions.
    dim.schedule(kCoverKey, [&dim, cover](float) { fit(dim, cover); });
}

}  // namespace glimmora
