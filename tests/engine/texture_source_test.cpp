// Image sizes without pixels: PNG headers under the asset root, the manifest's size for a
// missing or broken file, 64 x 64 otherwise, one log line per missing file; the cache shares
// textures; the estimate measurer; what sprites and progress bars hand the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/label.h"
#include "platform/core/null/estimate_text_measurer.h"
#include "platform/core/progress_timer.h"
#include "platform/core/sprite.h"

namespace enginetest {
namespace {

using namespace eng;

// Sets up a folder with one good, one corrupt and one cut-off image plus a manifest, then checks
// the size, missing flag and log lines a sprite ends up with for each name. The tests share the
// engine's texture cache and its event log, so their counts add up over a whole test. Text extents
// are checked against an estimate of so much per character and line, with no image involved. The
// last test swaps in a recording renderer and compares the quads a progress bar emits, frame by
// frame.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // The explicit length is needed because the literal starts with zero bytes; built from the
    // bare pointer the string would be empty.
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h}) {
        // Highest byte first, the PNG byte order: 123 becomes 0, 0, 0, 123.
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
    }
    s += std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // depth, colour type, ..., CRC (unchecked)
    return s;
}

class Textures : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::create_directories(dir_ + "assets/ui");
        write("ui/ok.png", pngHeader(123, 45));
        write("broken.png", "not a png at all, but long enough to hold a header");
        // Twenty bytes are the signature (8), the chunk length and type (8) and the width (4), so
        // the height is cut off.
        write("short.png", pngHeader(10, 10).substr(0, 20));
        // gone.png is listed but never written, while short.png is written but not listed, which
        // keeps the manifest size and the default size apart.
        write("manifest.json", R"({"images": {"gone.png": [30, 40], "broken.png": [12, 34]}})");
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ + "assets/" + name, std::ios::binary) << bytes;
    }
    size_t logLines(const std::string& word) const {
        size_t n = 0;
        for (const LogEvent& e : engine_->events().logs)
            n += e.text.find(word) != std::string::npos;
        return n;
    }
};

TEST_F(Textures, SizesComeFromHeadersThenTheManifestThenTheDefault) {
    struct Case {
        const char* name;
        Size size;
        bool missing;
    };
    const Case cases[] = {
        {"ui/ok.png", {123, 45}, false}, {"gone.png", {30, 40}, true},
        {"broken.png", {12, 34}, true},  {"short.png", {64, 64}, true},
        {"nowhere.png", {64, 64}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Sprite::create(c.name);
        EXPECT_EQ(s->getContentSize(), c.size);
        EXPECT_EQ(s->getTexture()->missing, c.missing);
        EXPECT_EQ(logLines(c.name), c.missing ? 1u : 0u);
    }
}

TEST_F(Textures, CacheSharesEntriesAndForgetsThemWithoutHurtingNodes) {
    auto a = Sprite::create("gone.png"), b = Sprite::create("gone.png");
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(engine_->textures().size(), 1u);
    engine_->textures().removeAllTextures();
    EXPECT_EQ(engine_->textures().size(), 0u);
    // The sprite still holds its texture, so emptying the cache must leave that texture readable.
    EXPECT_EQ(a->getTexture()->name, "gone.png");
    auto c = Sprite::create("gone.png");
    // The old texture is still alive in the first sprite, so a different address proves that a new
    // entry was made.
    EXPECT_NE(c->getTexture(), a->getTexture());
    EXPECT_EQ(c->getContentSize(), Size(30, 40));
    EXPECT_EQ(logLines("gone.png"), 1u);  // one line per missing file, not per load
}

TEST_F(Textures, EstimatedTextExtentCountsCharactersAndLines) {
    struct Case {
        const char* text;
        float size;
        Size extent;
    };
    // The numbers follow 0.55 x size per character of the longest line and 1.2 x size per line.
    // For "ab\nabcd" at size 10 that is 4 x 5.5 = 22 wide and 2 x 12 = 24 high; empty text has no
    // height either.
    const Case cases[] = {
        {"", 20, {0, 0}},
        {"hello", 20, {55, 24}},
        {"h\xc3\xa9llo", 20, {55, 24}},  // two bytes, one character
        {"\xe2\x82\xac", 10, {5.5f, 12}},
        {"ab\nabcd", 10, {22, 24}},
    };
    EstimateTextMeasurer m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Size s = m.measure(c.text, "Arial", c.size);
        EXPECT_NEAR(s.width, c.extent.width, 1e-3f);
        EXPECT_NEAR(s.height, c.extent.height, 1e-3f);
    }
    auto label = Label::create("hello", "", 20);
    EXPECT_NEAR(label->getContentSize().width, 55.f, 1e-3f);
    // A new string must be measured again: 2 characters x 11 = 22.
    label->setString("hi");
    EXPECT_NEAR(label->getContentSize().width, 22.f, 1e-3f);
}

struct Quad {
    std::string name;
    Rect src, dst;
};
class QuadRecorder : public Renderer {
  public:
    void drawTexture(const Texture& t, const Rect& src, const Rect& dst,
                     const DrawParams&) override {
        quads.push_back({t.name, src, dst});
    }
    std::vector<Quad> quads;
};

TEST_F(Textures, ProgressBarsDrawTheLeftPartOfTheirImage) {
    auto rec = std::make_unique<QuadRecorder>();
    // Ownership moves to the engine on the next line; this pointer stays usable only while the
    // engine keeps the renderer.
    QuadRecorder* r = rec.get();
    engine_->setRenderer(std::move(rec));
    ScenePtr scene = startScene();
    auto bar = ProgressTimer::create(Sprite::create("ui/ok.png"));
    scene->addChild(bar);
    struct Case {
        float set, percent;
    };
    // Not a number (a 0 / 0 ratio) shows an empty bar.
    for (const Case& c :
         {Case{40, 40}, Case{150, 100}, Case{-5, 0}, Case{12.5f, 12.5f}, Case{std::nanf(""), 0}}) {
        SCOPED_TRACE(c.set);
        bar->setPercentage(c.set);
        EXPECT_EQ(bar->getPercentage(), c.percent);
        // Drops the quads of the previous case, so the checks see just the one frame that follows.
        r->quads.clear();
        frames(1);
        if (c.percent == 0) {
            EXPECT_TRUE(r->quads.empty());
            continue;
        }
        ASSERT_EQ(r->quads.size(), 1u);
        // The width isn't rounded to whole pixels: 12.5 percent of 123 is 15.375.
        const float w = 123 * c.percent / 100;
        EXPECT_EQ(r->quads[0].src, Rect(0, 0, w, 45));
        EXPECT_EQ(r->quads[0].dst, Rect(0, 0, w, 45));
    }
}

// Pixels of the textures nobody holds go, but for the most recently let go of, up to the kept
// budget: the longest unused go first, and a texture held again is no longer counted.
TEST(UnusedPixels, TheMostRecentlyLetGoOfAreKeptWithinTheBudget) {
    // Every image is a quarter of the budget: four are kept.
    struct QuarterImages : ImageSource {
        bool probe(const std::string&, Size& size) override {
            size = Size(float(TextureCache::kKeptUnusedBytes / 16 / 256), 256);
            return true;
        }
    } source;
    TextureCache cache(&source);
    const size_t image = TextureCache::kKeptUnusedBytes / 4;
    const size_t budget = 4;  // images kept
    std::vector<TexturePtr> held;
    auto scene = [&](const std::string& prefix, size_t n) {
        held.clear();
        for (size_t i = 0; i < n; ++i) {
            held.push_back(cache.addImage(prefix + std::to_string(i)));
            held.back()->backend = std::make_shared<int>(0);  // drawn
        }
    };
    auto hasPixels = [&](const std::string& name) {
        return cache.addImage(name)->backend != nullptr;
    };

    scene("hall", budget);
    scene("map", 2);  // the hall went
    cache.releaseUnusedPixels();
    EXPECT_EQ(cache.keptUnusedBytes(), budget * image);
    for (size_t i = 0; i < budget; ++i) EXPECT_TRUE(hasPixels("hall" + std::to_string(i))) << i;

    scene("room", 1);  // the map went: two more unused, the two oldest of the hall's go
    cache.releaseUnusedPixels();
    EXPECT_EQ(cache.keptUnusedBytes(), budget * image);
    EXPECT_TRUE(hasPixels("map0"));
    EXPECT_TRUE(hasPixels("map1"));
    size_t hallKept = 0;
    for (size_t i = 0; i < budget; ++i) hallKept += hasPixels("hall" + std::to_string(i));
    EXPECT_EQ(hallKept, budget - 2);
    EXPECT_TRUE(hasPixels("room0"));

    // The hall comes back: what it holds again is not counted; what it brings is drawn anew.
    held.clear();
    for (size_t i = 0; i < budget; ++i) held.push_back(cache.addImage("hall" + std::to_string(i)));
    cache.releaseUnusedPixels();
    EXPECT_EQ(cache.keptUnusedBytes(), 3 * image);  // the map's two and the room's one
    held.clear();
    cache.releaseUnusedPixels();
    EXPECT_EQ(cache.keptUnusedBytes(), budget * image);
    EXPECT_FALSE(hasPixels("map0"));  // the longest unused went first
}

}  // namespace
}  // namespace enginetest
