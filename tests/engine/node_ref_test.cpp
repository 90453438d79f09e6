// A weak reference to a node follows the node's life: it reads the node while a parent holds
// it, and null once the node has gone, whichever way it went.
#include "platform/core/node_ref.h"

#include <functional>

#include "engine/engine_fixture.h"
#include "platform/core/sprite.h"

namespace enginetest {
namespace {

class NodeRefs : public EngineFixture {};

// Both arguments are plain references and own nothing, so a removal has to make the last owner let
// go of the node.
struct GoneCase {
    const char* name;
    std::function<void(eng::Scene& scene, eng::Node& node)> remove;
};

TEST_F(NodeRefs, TurnsNullOnceTheNodeHasGone) {
    const GoneCase cases[] = {
        {"taken from its parent", [](eng::Scene&, eng::Node& n) { n.removeFromParent(); }},
        {"its scene replaced",
         [this](eng::Scene&, eng::Node&) {
             director().replaceScene(eng::Scene::create());
             frames(2);
         }},
        {"its parent taken from the scene",
         [](eng::Scene& scene, eng::Node& n) { scene.removeChild(n.getParent()); }},
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the director holds the scene.
        eng::Scene& scene = *startScene();
        auto parent = eng::Layer::create();
        scene.addChild(parent);
        auto node = eng::Node::create();
        parent->addChild(node);
        eng::NodeRef<eng::Node> ref;
        ref = node;
        // Kept to compare addresses and to hand the node to the removal. It dangles after that, so
        // the checks that follow read only the reference.
        eng::Node* raw = node.get();
        // With the test's own pointers gone, the tree alone keeps the parent and the node alive; a
        // pointer left here would stop the reference from turning null.
        node.reset();
        parent.reset();
        ASSERT_TRUE(static_cast<bool>(ref)) << "the parent holds it";
        EXPECT_EQ(ref.get(), raw);
        EXPECT_EQ(ref.node(), raw);
        c.remove(scene, *raw);
        EXPECT_FALSE(static_cast<bool>(ref));
        EXPECT_EQ(ref.get(), nullptr);
        EXPECT_EQ(ref.node(), nullptr);
    }
}

TEST_F(NodeRefs, ReadsTheNodeAsItsOwnClassAndLetsGoOnReset) {
    const eng::ScenePtr scene = startScene();
    auto sprite = eng::Sprite::create("missing.png");
    scene->addChild(sprite);
    eng::NodeRef<eng::Sprite> ref;
    EXPECT_FALSE(static_cast<bool>(ref)) << "empty at first";
    ref = sprite;
    // Reached through the reference without a cast, since it is typed as Sprite.
    EXPECT_EQ(ref->getTexture(), sprite->getTexture());
    EXPECT_EQ(ref.lock(), sprite);
    // Letting go works in two ways, by assigning null and by reset(); the reference is filled
    // again in between so that each is tried on a full one.
    ref = nullptr;
    EXPECT_FALSE(static_cast<bool>(ref));
    ref = sprite;
    ref.reset();
    EXPECT_EQ(ref.get(), nullptr);
    // The two owners are this pointer and the scene. The pointer that lock() returned was gone at
    // the end of its statement.
    EXPECT_EQ(sprite.use_count(), 2) << "the reference never owned it";
}

}  // namespace
}  // namespace enginetest
