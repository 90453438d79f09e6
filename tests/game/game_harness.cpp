/*
 * Gives each test a temporary data folder and runs the game on it inside the test process.
 * startEngine() builds an engine on that folder, launch() then calls the native entry points, and
 * nothing moves until runFrames() turns the main loop. Stopping the engine also resets the
 * globals, so a relaunch carries over just what was saved in the folder. Input is queued and takes
 * effect with the next frame, and the find helpers search the scene that is running at that
 * moment.
 */
#include "game/game_harness.h"

#include <cstdlib>

#include "app/globals_registry.h"
#include "launch/native_entry.h"

namespace glimmora::test {

namespace {

// The built asset pack when there is one, else the test's own few images.
std::string assetRoot() {
    // The macro is a string literal joined to the next one by the compiler, so it has to end with
    // a slash.
    const std::filesystem::path pack = GLIMMORA_BUILD_DIR "assets/";
    if (std::filesystem::exists(pack / "manifest.json")) return pack.string();
    return GLIMMORA_TEST_FIXTURES "game_assets/";
}

// Goes depth first and adds a sprite before looking at its children, so the first entry is the
// first match in tree order. The root node itself is not tested.
void collectSprites(const eng::Node* node, const std::string& texture,
                    std::vector<eng::Sprite*>& out) {
    for (const eng::NodePtr& child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
            sprite != nullptr && sprite->textureName() == texture)
            out.push_back(sprite);
        collectSprites(child.get(), texture, out);
    }
}

}  // namespace

void GameHarness::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glimmora-game-XXXXXX");
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir_ = pattern;
    resetGlobals();
}

void GameHarness::TearDown() {
    // The engine goes before its folder is deleted, and the error code keeps a failed removal from
    // throwing.
    stopEngine();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void GameHarness::startEngine(const std::string& deviceLanguage) {
    stopEngine();
    eng::EngineOptions options;
    options.assetRoot = assetRoot();
    options.writablePath = dataDir_.string() + "/";
    options.deviceLanguage = deviceLanguage;
    options.quietLog = true;
    engine_ = std::make_unique<eng::Engine>(options);
}

void GameHarness::stopEngine() {
    // Makes a second stop harmless, as when a test stops the engine itself and TearDown() follows.
    if (!engine_) return;
    nativeShutdown();
    engine_.reset();
    // A new process starts with every global at its initial value.
    resetGlobals();
}

void GameHarness::launch(int width, int height) {
    // An engine the test has already started is kept, so settings stored before the launch are
    // seen by it.
    if (!engine_) startEngine();
    EXPECT_EQ(nativeLibraryLoad(nullptr), kJniVersion14);
    nativeSurfaceCreated(width, height);
    runFrames(1);  // the first scene goes on stage
}

void GameHarness::relaunch(int width, int height) {
    // Copied by value because startEngine() destroys the engine that owns the string.
    const std::string language = engine_->options().deviceLanguage;
    startEngine(language);
    launch(width, height);
}

void GameHarness::runFrames(int n) {
    for (int i = 0; i < n; ++i) director().mainLoop();
}

void GameHarness::touch(eng::TouchPhase phase, eng::Vec2 window) {
    engine_->input().queueTouch(phase, 0, window);
}

void GameHarness::tapWindow(eng::Vec2 window) {
    // Down and up go into separate frames, so the game sees the touch begin before it ends.
    touch(eng::TouchPhase::Began, window);
    runFrames(1);
    touch(eng::TouchPhase::Ended, window);
    runFrames(1);
}

void GameHarness::pressBack() {
    engine_->input().queueBack();
    runFrames(1);
}

std::string GameHarness::runningLayerClass() const {
    const eng::Scene* scene = engine_->director().getRunningScene();
    return scene ? scene->layerClassName() : "";
}

SceneLayer* GameHarness::runningLayer() const {
    const eng::Scene* scene = engine_->director().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (const eng::NodePtr& child : scene->getChildren())
        if (auto* layer = dynamic_cast<SceneLayer*>(child.get())) return layer;
    return nullptr;
}

eng::Sprite* GameHarness::findSprite(const std::string& texture) const {
    std::vector<eng::Sprite*> found;
    if (const eng::Scene* scene = engine_->director().getRunningScene())
        collectSprites(scene, texture, found);
    return found.empty() ? nullptr : found.front();
}

// The bounding box is in the parent's space, so the parent converts it to world space. A box at x
// 100 with width 40 and fx 0.5 gives a local x of 120.
eng::Vec2 GameHarness::windowPointOf(const eng::Node* node, float fx, float fy) const {
    const eng::Rect box = node->getBoundingBox();
    const eng::Vec2 local{box.minX() + fx * box.size.width, box.minY() + fy * box.size.height};
    const eng::Vec2 world =
        node->getParent() ? node->getParent()->convertToWorldSpace(local) : local;
    return engine_->director().convertToUI(world);
}

std::vector<std::string> GameHarness::javaMethods() const {
    std::vector<std::string> methods;
    for (const eng::JavaCallEvent& e : engine_->events().java) methods.push_back(e.method);
    return methods;
}

}  // namespace glimmora::test
