// Tree traversal shared by every renderer: drawing order and visibility live here, so all
// back-ends agree on what is seen.
#include "platform/render/renderer.h"

#include <vector>

#include "platform/core/node.h"

namespace eng {

void visitTree(Node& root, Renderer& renderer) {
    const Node* parent = root.getParent();
    visitTree(root, renderer,
              parent ? parent->nodeToWorldTransform() : AffineTransform::identity());
}

namespace {

struct Drawn {
    Node* node;
    AffineTransform toWorld;
};

// The visible nodes in drawing order, each with its node-to-world transform.
void collect(Node& node, const AffineTransform& parentToWorld, std::vector<Drawn>& out) {
    if (!node.isVisible()) return;
    const AffineTransform toWorld = parentToWorld.concat(node.nodeToParentTransform());
    const std::vector<NodePtr>& children = node.getChildren();
    size_t i = 0;
    // Children with z < 0 come first (they sit behind their parent), the rest after it.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        collect(*children[i], toWorld, out);
    out.push_back({&node, toWorld});
    for (; i < children.size(); ++i) collect(*children[i], toWorld, out);
}

}  // namespace

void visitTree(Node& root, Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!root.isVisible() || !renderer.isDrawing()) return;
    // Kept from frame to frame; a tree drawn inside a draw (into a texture) gets its own.
    static std::vector<Drawn> kept;
    static bool busy = false;
    std::vector<Drawn> own;
    std::vector<Drawn>& list = busy ? own : kept;
    const bool outer = !busy;
    busy = true;
    list.clear();
    collect(root, parentToWorld, list);
    size_t first = list.size();
    while (first > 0 && !list[first - 1].node->coversOutput(renderer, list[first - 1].toWorld))
        --first;
    if (first > 0) --first;  // the covering one itself is drawn
    for (size_t i = first; i < list.size() && renderer.isDrawing(); ++i)
        list[i].node->draw(renderer, list[i].toWorld);
    if (outer) busy = false;
}

}  // namespace eng
