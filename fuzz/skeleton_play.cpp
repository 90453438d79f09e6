// Parsing checks, then the node.
#include "skeleton_play.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "draw_check.h"
#include "fuzz_support.h"
#include "platform/engine.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_node.h"

namespace fuzz {

namespace {

// An empty string passes too, so callers that need a reason test for emptiness separately.
bool oneLine(const std::string& s) {
    return s.find_first_of("\r\n") == std::string::npos;
}

// Page indexes count from zero: with two pages, a region on page 2 already fails.
void checkAtlas(const eng::Atlas& atlas) {
    if (atlas.pages().empty()) fail("an atlas without a page");
    for (const eng::AtlasRegion& r : atlas.regions())
        if (r.page >= atlas.pages().size()) fail("a region on a page that is not there");
}

}  // namespace

const std::string& knownAtlases() {
    // The folders are read once, on the first call; later calls return the same string, so the
    // reference stays valid until the process ends.
    static const std::string all = [] {
        namespace fs = std::filesystem;
        std::string text;
        for (const std::string& folder :
             {std::string(GLIMMORA_DEFAULT_ASSETS), std::string(GLIMMORA_FUZZ_SEEDS) + "atlas/"}) {
            std::error_code ec;
            // With `ec` passed, a folder that cannot be opened gives an empty range instead of an
            // exception, and adds nothing to the text.
            for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
                if (e.path().extension() != ".atlas") continue;
                std::ifstream in(e.path(), std::ios::binary);
                // The added newlines keep the last line of one file from running into the first
                // line of the next, even when a file ends without a line break.
                text += "\n" + std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
            }
        }
        return text;
    }();
    return all;
}

// The texts are first parsed directly, where the reasons for a refusal can be checked, then loaded
// again through files into a node.
void playSkeleton(const std::string& json, const std::string& atlasText) {
    std::string error;
    const std::optional<eng::Atlas> atlas = eng::Atlas::parse(atlasText, error);
    if (atlas) {
        checkAtlas(*atlas);
    } else if (error.empty() || !oneLine(error)) {
        fail("atlas refused without a one-line reason");
    }
    if (atlas) {
        std::string skipped;
        // Emptied so that text left by the atlas parse cannot pass for the skeleton's own reason.
        error.clear();
        const auto data = eng::SkeletonData::parse(json, *atlas, 1.f, error, &skipped);
        if (!data && (error.empty() || !oneLine(error)))
            fail("skeleton refused without a one-line reason: " + error);
        if (!oneLine(skipped)) fail("what was skipped is not said in one line");
    }

    eng::Engine& engine = quietEngine();
    const std::string& root = scratchFolder();
    writeFile(root + "s.json", json);
    writeFile(root + "s.atlas", atlasText);
    const auto node = eng::SkeletonNode::create("s.json", "s.atlas");
    checkLogLines(engine.events());
    // A refused load is a valid outcome; its log lines have been checked by now.
    if (node->isEmpty()) return;
    node->setPosition(384, 512);
    std::vector<std::string> animations = node->getAnimationNames();
    // The cap bounds the work per input: four animations and the setup pose, at 30 frames each,
    // make at most 150 updates and draws.
    if (animations.size() > 4) animations.resize(4);
    animations.push_back("");  // the setup pose
    for (const std::string& name : animations) {
        node->setToSetupPose();
        if (!name.empty()) node->setAnimation(0, name, true);
        for (int frame = 0; frame < 30; ++frame) {
            node->update(1.f / 30);
            (void)node->getBoundingBox();
            node->draw(engine.renderer(), eng::AffineTransform::identity());
        }
    }
}

void drawSkeleton(const std::string& json, const std::string& atlasText) {
    eng::Engine& engine = drawingEngine();
    const std::string& root = scratchFolder();
    writeFile(root + "s.json", json);
    writeFile(root + "s.atlas", atlasText);
    const auto node = eng::SkeletonNode::create("s.json", "s.atlas", 1.5f);
    checkLogLines(engine.events());
    if (node->isEmpty()) return;
    auto scene = eng::Scene::create();
    auto holder = eng::Node::create();
    holder->setPosition(384, 400);
    // A turn combined with unequal scales of 3 and 2 makes rotated parts below the holder come out
    // sheared, not just larger.
    holder->setRotation(35);
    holder->setScale(3.f, 2.f);
    holder->addChild(node);
    scene->addChild(holder);
    std::vector<std::string> animations = node->getAnimationNames();
    if (animations.size() > 3) animations.resize(3);
    animations.push_back("");  // the setup pose
    for (const std::string& name : animations) {
        node->setToSetupPose();
        if (!name.empty()) node->setAnimation(0, name, true);
        // Counting from 1 puts the draws at frames 10 and 20, half a second and one second into
        // each animation.
        for (int frame = 1; frame <= 20; ++frame) {
            node->update(1.f / 20);
            if (frame % 10 == 0) drawTwiceWithinMemory(engine, *scene);
        }
    }
    // Checked again because playing and drawing come after the first check.
    checkLogLines(engine.events());
}

}  // namespace fuzz
