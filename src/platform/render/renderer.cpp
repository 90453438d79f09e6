// Tree traversal shared by every renderer: drawing order and visibility live here, so all
// back-ends agree on what is seen.
#include "platform/render/renderer.h"

#include "platform/core/node.h"

namespace eng {

void visitTree(Node& root, Renderer& renderer) {
    const Node* parent = root.getParent();
    visitTree(root, renderer,
              parent ? parent->nodeToWorldTransform() : AffineTransform::identity());
}

void visitTree(Node& node, Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!node.isVisible() || !renderer.isDrawing()) return;
    const AffineTransform toWorld = parentToWorld.concat(node.nodeToParentTransform());
    const std::vector<NodePtr>& children = node.getChildren();
    size_t i = 0;
    // Children with z < 0 come first (they sit behind their parent), the rest after it.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
        visitTree(*children[i], renderer, toWorld);
    }
    node.draw(renderer, toWorld);
    for (; i < children.size(); ++i) visitTree(*children[i], renderer, toWorld);
}

}  // namespace eng
