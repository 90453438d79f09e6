// The engine context: the one in use is restored when a nested one ends, the settings store
// lives in the writable folder, and work posted from other threads runs at the start of the
// next frame on the frame thread.
#include <gtest/gtest.h>

#include <thread>

#include "common/native_only.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace eng;

using EngineContext = EngineFixture;

TEST_F(EngineContext, NestedEngineRestoresThePreviousOne) {
    EXPECT_EQ(Engine::currentOrNull(), engine_.get());
    {
        EngineOptions o;
        o.writablePath = dir_;
        o.storeFile = "other.json";
        o.quietLog = true;
        Engine inner(o);
        EXPECT_EQ(&Engine::current(), &inner);
        auto scene = Scene::create();
        inner.director().runWithScene(scene);
        inner.director().mainLoop();
        scene->addChild(Node::create());
    }
    EXPECT_EQ(Engine::currentOrNull(), engine_.get());
}

TEST_F(EngineContext, StoreLivesInTheWritableFolder) {
    EXPECT_EQ(engine_->store().path(), dir_ + "settings.json");
    engine_->store().setIntegerForKey("k", 7);
    ASSERT_TRUE(engine_->store().flushNow());
    EXPECT_TRUE(std::filesystem::exists(dir_ + "settings.json"));
}

TEST_F(EngineContext, PostedWorkRunsOnTheFrameThreadAtTheNextFrame) {
    GLIMMORA_NATIVE_ONLY("posts from another thread");
    startScene();
    std::thread::id ranOn;
    int ranInFrame = -1;
    std::thread other([&] {
        engine_->postToMainThread([&] {
            ranOn = std::this_thread::get_id();
            ranInFrame = int(director().getTotalFrames());
        });
    });
    other.join();
    EXPECT_EQ(ranInFrame, -1);
    const int next = int(director().getTotalFrames());
    frames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ranInFrame, next);
}

TEST_F(EngineContext, ShuttingDownWithLiveScenesTimersAndActionsIsClean) {
    ScenePtr s = startScene();
    auto layer = CountingLayer::create();
    s->addChild(layer);
    NodePtr n = addNode(s);
    // Call-backs that own nodes: released at shutdown while the engine is still whole.
    n->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(1), CallFunc::create([n] {}))));
    n->schedule("t", [layer](float) {});
    director().pushScene(Scene::create());
    frames(2);
    std::weak_ptr<Node> weak = n;
    n.reset();
    layer.reset();
    s.reset();
    engine_.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(Engine::currentOrNull(), nullptr);
}

}  // namespace
}  // namespace enginetest
