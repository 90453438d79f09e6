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

// A host thread that sends touch moves without pause: the frame after sees where each finger
// is, in the order things came, and the hand-over holds a few entries, not a million.
TEST_F(EngineContext, TouchMovesHandedOverAreCoalescedPerFinger) {
    GLIMMORA_NATIVE_ONLY("hands touches over from another thread");
    ScenePtr s = startScene();
    auto layer = CountingLayer::create();
    s->addChild(layer);
    frames(1);
    std::thread host([&] {
        engine_->postTouch(TouchPhase::Began, 0, {100, 100});
        engine_->postTouch(TouchPhase::Began, 1, {600, 600});
        for (int i = 0; i < 200000; ++i) {
            const float d = float(i % 300);
            engine_->postTouch(TouchPhase::Moved, 0, {100 + d, 100});
            engine_->postTouch(TouchPhase::Moved, 1, {600, 600 - d});
        }
        engine_->postTouch(TouchPhase::Moved, 0, {384, 512});
        engine_->postToMainThread([] {});
        engine_->postTouch(TouchPhase::Moved, 0, {390, 512});
        engine_->postTouch(TouchPhase::Ended, 0, {390, 512});
    });
    host.join();
    engine_->drainMainThreadQueue();
    // Began 0, began 1, the last move of each, (a call, which ran,) the move after it, the end.
    EXPECT_EQ(engine_->input().queuedCount(), 6u);
    frames(1);
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->ended, 1);
    const Vec2 at = director().convertToGL({390, 512});
    EXPECT_NEAR(layer->last.x, at.x, 1e-3);
    EXPECT_NEAR(layer->last.y, at.y, 1e-3);
    EXPECT_TRUE(engine_->events().logs.empty());
}

// Calls past the bound in one frame are dropped, and the next frame says how many.
TEST_F(EngineContext, PostsPastTheBoundAreDroppedWithOneLine) {
    GLIMMORA_NATIVE_ONLY("posts from another thread");
    startScene();
    int ran = 0;
    std::thread host([&] {
        for (size_t i = 0; i < Engine::kMaxPosted + 1000; ++i)
            engine_->postToMainThread([&] { ++ran; });
    });
    host.join();
    frames(1);
    EXPECT_EQ(ran, int(Engine::kMaxPosted));
    ASSERT_EQ(engine_->events().logs.size(), 1u);
    EXPECT_EQ(engine_->events().logs[0].text,
              "1000 calls from other threads were dropped: more than 4096 waited for one frame");
    frames(1);
    engine_->postToMainThread([&] { ++ran; });
    frames(1);
    EXPECT_EQ(ran, int(Engine::kMaxPosted) + 1);
    EXPECT_EQ(engine_->events().logs.size(), 1u);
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
