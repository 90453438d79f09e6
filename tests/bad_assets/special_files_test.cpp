// Special files in place of assets: a FIFO (opening it for reading would block for ever), a link
// to /dev/zero (it never ends) and a valid file over its kind's size limit. Every loader refuses
// them with one log line and the game goes on; each case runs in a bounded child process.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/multi_language.h"
#include "bad_assets/asset_folder.h"
#include "bad_assets/child_run.h"
#include "main/driver/driver.h"
#include "platform/audio/sdl/sdl_audio.h"
#include "platform/core/layer.h"
#include "platform/core/sprite.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sdl/image_loader.h"
#include "platform/render/sdl/screenshot.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/services/asset_limits.h"
#include "platform/services/regular_file.h"
#include "platform/skeleton/skeleton_node.h"

namespace badassets {
namespace {

// Checks that asset loaders refuse FIFOs, endless devices and oversized files. The first tests
// call the shared reader directly; a table of loaders then sends good and bad files through a real
// engine, and the last test starts the whole game on a pack with bad files in it. The folders are
// laid out in the parent, the reading happens in a child process, and only a string comes back, so
// verdicts are encoded as text such as "1 0" and compared in the parent. A read that hangs
// therefore shows up as a child that did not finish.
constexpr Special kSpecials[] = {Special::Fifo, Special::Endless, Special::Oversized};

// ---- the shared reader itself ----

TEST(RegularFileReads, RefuseWhatIsNotARegularFileOfASaneSize) {
    AssetFolder folder;
    // The limit is inclusive: a file of exactly 1000 bytes is read whole, one of 1001 is refused.
    constexpr size_t kLimit = 1000;
    folder.write("fits.txt", std::string(kLimit, 'a'));
    folder.write("over.txt", std::string(kLimit + 1, 'a'));
    folder.makeFifo("pipe");
    folder.linkTo("zero", "/dev/zero");
    folder.linkTo("link.txt", folder.path("fits.txt"));
    // Written only so that "sub" exists as a directory, which is one of the cases below.
    folder.write("sub/x", "");
    struct Case {
        const char* name;
        bool ok, missing;
        size_t bytes;
        const char* error;  // part of the reason
    };
    // Refused and missing are kept apart: a pipe or a directory exists but is refused, so missing
    // stays false. A path that runs through a regular file ("fits.txt/below") counts as missing,
    // just as an absent name does.
    const Case cases[] = {
        {"fits.txt", true, false, kLimit, ""},
        {"link.txt", true, false, kLimit, ""},  // links to regular files are fine
        {"over.txt", false, false, 0, "larger than 1000 bytes"},
        {"pipe", false, false, 0, "not a regular file"},
        {"zero", false, false, 0, "not a regular file"},
        {"sub", false, false, 0, "not a regular file"},
        {"absent", false, true, 0, "No such file"},
        {"fits.txt/below", false, true, 0, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One child per case, so a read that blocks on the pipe or never ends on the device is
        // reported under that case's name.
        const ChildRun run = runInChild([&] {
            const eng::FileBytes r = eng::readRegularFile(folder.path(c.name), kLimit);
            std::ostringstream out;
            // The reason goes last because it holds spaces; the three fields before it are single
            // words. The refused large file gives "0 0 0 " and then its reason.
            out << r.ok << ' ' << r.missing << ' ' << r.bytes.size() << ' ' << r.error;
            return out.str();
        });
        ASSERT_TRUE(run.finished) << run.how;
        std::istringstream in(run.output);
        bool ok = false, missing = false;
        size_t bytes = 0;
        std::string error;
        in >> ok >> missing >> bytes;
        // std::ws eats the space after the count. When no reason follows, the stream ends there,
        // getline fails and error keeps its initial empty value.
        std::getline(in >> std::ws, error);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(missing, c.missing);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(RegularFileReads, HeadsReadOnlyTheirStartButStillCheckTheWhole) {
    AssetFolder folder;
    // 5003 bytes in all: under the limit of 10000 but over 4000, while the 24 bytes asked for
    // would fit either way. The refusal at 4000 shows that the limit applies to the size of the
    // file, not to the part that is read.
    folder.write("long.bin", std::string(5000, 'x') + "end");
    folder.makeFifo("pipe");
    const ChildRun run = runInChild([&] {
        const eng::FileBytes head = eng::readRegularFileHead(folder.path("long.bin"), 24, 10000);
        const eng::FileBytes tooBig = eng::readRegularFileHead(folder.path("long.bin"), 24, 4000);
        const eng::FileBytes pipe = eng::readRegularFileHead(folder.path("pipe"), 24, 10000);
        // to_string turns the flags into 1 or 0, so the expected text is a 1 with the 24 bytes
        // right behind it, then a 0 for each refusal.
        return std::to_string(head.ok) + head.bytes + " " + std::to_string(tooBig.ok) + " " +
               std::to_string(pipe.ok);
    });
    ASSERT_TRUE(run.finished) << run.how;
    EXPECT_EQ(run.output, "1" + std::string(24, 'x') + " 0 0");
}

// ---- every loader of asset files ----

// What a loader made of the file: whether it really loaded it, and how many log lines named
// it ("1 0": loaded, not a word said); or "skip why" when the case cannot run here.
std::string outcome(bool loaded, int lines) {
    return std::to_string(loaded) + " " + std::to_string(lines);
}

// Counts log events, not occurrences: an event that names the text twice counts once.
int linesWith(eng::Engine& engine, const std::string& text) {
    int n = 0;
    for (const eng::LogEvent& e : engine.events().logs)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

// A mono 16-bit PCM WAV, one second of a tone: SDL_mixer reads it as an effect and as music.
std::string toneWav() {
    const uint32_t rate = 22050, samples = rate;
    std::string w;
    // Both helpers copy the number's bytes as they lie in memory. WAV fields are little-endian, so
    // this relies on a little-endian host.
    const auto u32 = [&w](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&w](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    // The comma operators run left to right, which puts the fields in file order. With 22050
    // samples of 2 bytes the data chunk is 44100 bytes, and the RIFF size is 44136: the data plus
    // the 36 header bytes that follow the size field.
    w += "RIFF", u32(36 + samples * 2), w += "WAVEfmt ", u32(16), u16(1), u16(1);
    u32(rate), u32(rate * 2), u16(2), u16(16), w += "data", u32(samples * 2);
    // The step of 0.125 radians per sample gives a tone of about 439 Hz. The cast goes through
    // int16_t first because converting a negative floating-point value straight to an unsigned
    // type is undefined.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.125))));
    return w;
}

// One row of the table. runLoader calls validBytes and prepare in the parent, before the child
// starts, and load inside the child on an engine made there.
struct Loader {
    const char* name;
    const char* file;  // the asset that is swapped for a special file
    // The size limit for this kind of file, from which makeSpecial builds the oversized case. It
    // has to be the constant the loader itself applies, or that case would test the wrong
    // boundary.
    size_t limit;
    // Handed on to makeSpecial: true for the JSON, plist and atlas files, false for PNG and WAV.
    bool text;
    std::function<std::string()> validBytes;
    // Puts whatever else the loader needs beside the file.
    std::function<void(const AssetFolder&)> prepare;
    // Loads with the file in place; swap, when given, swaps it for the bad one at the moment
    // that matters (for the pixels: after the size was read from the good file).
    std::function<std::string(eng::Engine&, const std::function<void()>& swap)> load;
    // Has two effects in runLoader: the engine gets a software renderer, and the bad file is put
    // in place by load through swap instead of before the child starts.
    bool needsRenderer = false;
};

// Needs no swap: the bad file is already there when the texture is first asked for. A refused
// image still yields a texture, with its missing flag set.
std::string loadImageSize(eng::Engine& e, const std::function<void()>&) {
    const eng::TexturePtr tex = e.textures().addImage("pic.png");
    return outcome(!tex->missing, linesWith(e, "pic.png"));
}

std::string loadImagePixels(eng::Engine& e, const std::function<void()>& swap) {
    // Frame and design size are equal, so one world unit is one pixel of the screenshot and the
    // sprite's position is the middle of the picture.
    e.director().setFrameSize({768, 1024});
    e.director().setDesignResolutionSize({768, 1024});
    auto scene = eng::Scene::create();
    auto sprite = eng::Sprite::create("pic.png");
    sprite->setPosition(384, 512);
    sprite->setScale(8.f);
    scene->addChild(sprite);
    e.director().runWithScene(scene);
    e.director().mainLoop();
    // The sprite was created from the good file by now. The swap has to come before the
    // screenshot, whose centre shows what became of the pixels.
    if (swap) swap();
    const std::string shot = e.options().writablePath + "shot.png";
    // A count of -1 marks a failure of the check itself: "0 -1" matches neither the result
    // expected of a good file nor that of a bad one.
    if (!eng::sdl::saveScreenshot(e, shot).empty()) return outcome(false, -1);
    // The arrow is white in the middle; the placeholder is magenta.
    const eng::sdl::DecodedImage img = eng::sdl::loadImage(shot);
    if (!img.surface) return outcome(false, -1);
    const auto* px = static_cast<const uint32_t*>(img.surface->pixels);
    // The pitch is in bytes and px steps by 4-byte pixels, hence the division. This reads row 512,
    // column 344, which is 40 pixels left of the centre, or 5 image pixels at scale 8.
    const uint32_t centre = px[512 * (img.surface->pitch / 4) + 384 - 40];
    // The mask drops the top byte. White has all its bits set in whatever order the colour
    // channels lie, so the test needs no pixel format.
    return outcome((centre & 0xffffff) == 0xffffff, linesWith(e, "pic.png"));
}

std::string loadManifest(eng::Engine& e, const std::function<void()>&) {
    // No such image file exists, so a size of 30 x 40 can come only from the manifest. Only lines
    // naming the manifest are counted, not those about the absent image.
    const eng::TexturePtr tex = e.textures().addImage("absent.png");
    return outcome(tex->size.width == 30 && tex->size.height == 40, linesWith(e, "manifest.json"));
}

std::string loadEmitter(eng::Engine& e, const std::function<void()>&) {
    const bool loaded = !eng::ParticleSystem::create("fx.plist")->isEmpty();
    return outcome(loaded, linesWith(e, "fx.plist"));
}

// The whole skeleton; the file under test is swapped afterwards.
void copySkeleton(const AssetFolder& f) {
    for (const char* name : {"skeleton/arm.json", "skeleton/arm.atlas", "skeleton/arm.png"})
        f.copyFixture(name, name);
}

// Both files are always loaded; the parameter only selects whose log lines are counted. Whichever
// of the two is refused, the node must come out empty.
std::string loadSkeleton(eng::Engine& e, const std::string& file) {
    auto node = eng::SkeletonNode::create("skeleton/arm.json", "skeleton/arm.atlas");
    return outcome(!node->isEmpty(), linesWith(e, file));
}

std::string loadTextTable(eng::Engine& e, const std::function<void()>&) {
    // A key that is not found comes back as itself, so a text that differs from its key proves the
    // table was read.
    const bool loaded = glimmora::TesselMultiLanguageString("Success") != "Success";
    return outcome(loaded, linesWith(e, "text table"));
}

// Effects and music through SDL_mixer on SDL's dummy audio driver.
std::string loadSound(eng::Engine& e, bool music) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The audio object is local, so whether something plays has to be asked before the function
    // returns.
    eng::SdlAudio audio(e.events(), e.options().assetRoot, &e.platform());
    // This becomes the start of the child's output, where the test looks for the "skip " prefix.
    if (!audio.isOpen()) return "skip no dummy audio driver";
    if (music) {
        audio.playBackgroundMusic("tone.wav", false);
        return outcome(Mix_PlayingMusic() != 0, linesWith(e, "tone.wav"));
    }
    audio.playEffect("tone.wav");
    // Channel -1 asks SDL_mixer how many channels are playing. The tone lasts a second, so a
    // loaded effect is still sounding here.
    return outcome(Mix_Playing(-1) > 0, linesWith(e, "tone.wav"));
}

// Rows follow the order of Loader's fields. Only ImagePixels gives the last one; the others keep
// needsRenderer false. The first field becomes part of a test name, so it must be unique and hold
// only letters, digits or underscores.
const Loader kLoaders[] = {
    {"ImageSize", "pic.png", eng::kMaxImageFileBytes, false,
     [] { return readFixture("render/arrow.png"); }, nullptr, loadImageSize},
    {"ImagePixels", "pic.png", eng::kMaxImageFileBytes, false,
     [] { return readFixture("render/arrow.png"); }, nullptr, loadImagePixels, true},
    {"Manifest", "manifest.json", eng::kMaxManifestFileBytes, true,
     [] { return std::string(R"({"images": {"absent.png": [30, 40]}})"); }, nullptr, loadManifest},
    {"Emitter", "fx.plist", eng::kMaxPlistFileBytes, true,
     [] { return readFixture("particles/fountain.plist"); },
     [](const AssetFolder& f) { f.copyFixture("particles/dot.png", "particles/dot.png"); },
     loadEmitter},
    {"SkeletonJson", "skeleton/arm.json", eng::kMaxSkeletonFileBytes, true,
     [] { return readFixture("skeleton/arm.json"); }, copySkeleton,
     [](eng::Engine& e, const std::function<void()>&) { return loadSkeleton(e, "arm.json"); }},
    {"SkeletonAtlas", "skeleton/arm.atlas", eng::kMaxSkeletonFileBytes, true,
     [] { return readFixture("skeleton/arm.atlas"); }, copySkeleton,
     [](eng::Engine& e, const std::function<void()>&) { return loadSkeleton(e, "arm.atlas"); }},
    {"TextTable", "MultiLanguage.plist", eng::kMaxPlistFileBytes, true,
     [] { return readFixture("language/MultiLanguage.plist"); }, nullptr, loadTextTable},
    {"SoundEffect", "tone.wav", eng::kMaxSoundFileBytes, false, toneWav, nullptr,
     [](eng::Engine& e, const std::function<void()>&) { return loadSound(e, false); }},
    {"Music", "tone.wav", eng::kMaxSoundFileBytes, false, toneWav, nullptr,
     [](eng::Engine& e, const std::function<void()>&) { return loadSound(e, true); }},
};

// Runs the loader on a fresh engine in a bounded child; special: nothing for the good file.
ChildRun runLoader(const Loader& loader, const Special* special) {
    // Lives in the parent until runInChild has returned, so the files outlast the child's use of
    // them.
    AssetFolder folder;
    const std::string valid = loader.validBytes();
    if (loader.prepare) loader.prepare(folder);
    // Dereferences special, so it may run only when there is one: both uses below check that
    // first.
    const auto putBad = [&] {
        makeSpecial(folder, loader.file, *special, valid, loader.limit, loader.text);
    };
    const bool swapLater = special && loader.needsRenderer;
    // With a late swap the good file is written here as well, and load replaces it from inside the
    // child.
    if (special && !swapLater)
        putBad();
    else
        folder.write(loader.file, valid);
    return runInChild([&] {
        eng::EngineOptions options;
        options.assetRoot = folder.root();
        options.writablePath = folder.root();
        options.quietLog = true;
        options.deviceLanguage = "fr";  // the text table's French differs from its key
        eng::EngineBackends backends;
        if (loader.needsRenderer) backends.renderer = eng::sdl::makeSoftwareRenderer();
        eng::Engine engine(options, std::move(backends));
        // Without a late swap, load gets an empty function, which is why loadImagePixels tests
        // swap before calling it.
        std::string out = loader.load(engine, swapLater ? std::function<void()>(putBad) : nullptr);
        // The log follows the verdict on lines of its own. The test compares only the first line
        // and prints the rest when it fails.
        for (const eng::LogEvent& e : engine.events().logs) out += "\n  log: " + e.text;
        return out;
    });
}

std::string firstLine(const std::string& s) {
    return s.substr(0, s.find('\n'));
}

void PrintTo(const Loader& loader, std::ostream* os) {
    *os << loader.name;
}

class SpecialFiles : public ::testing::TestWithParam<Loader> {};

// The good file goes first as a control: it shows that the loader works here and logs nothing
// about a valid file, so "0 1" for a bad one is due to the bad file. A bad run that does not
// finish is noted without ending the test, so the remaining kinds still run.
TEST_P(SpecialFiles, AreRefusedWithOneLogLineWhileGoodFilesLoad) {
    const Loader& loader = GetParam();
    const ChildRun good = runLoader(loader, nullptr);
    ASSERT_TRUE(good.finished) << good.how;
    if (good.output.rfind("skip ", 0) == 0) GTEST_SKIP() << good.output;
    EXPECT_EQ(firstLine(good.output), "1 0") << "the good file loads without a word\n"
                                             << good.output;
    for (const Special kind : kSpecials) {
        SCOPED_TRACE(nameOf(kind));
        const ChildRun bad = runLoader(loader, &kind);
        EXPECT_TRUE(bad.finished) << bad.how;
        EXPECT_EQ(firstLine(bad.output), "0 1") << "refused (not loaded), with one log line\n"
                                                << bad.output;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLoader, SpecialFiles, ::testing::ValuesIn(kLoaders),
                         [](const ::testing::TestParamInfo<Loader>& info) {
                             return std::string(info.param.name);
                         });

// ---- the game goes on ----

TEST(SpecialFilesInThePack, TheGameStillStartsAndItsPlayButtonStillWorks) {
    // Three files the game reads are replaced at once: the portrait play button and the text table
    // by pipes, the manifest by an endless device.
    AssetFolder pack(AssetFolder::Start::PackOverlay);
    pack.makeFifo("play_portrait.png");
    pack.linkTo("manifest.json", "/dev/zero");
    pack.makeFifo("MultiLanguage.plist");
    AssetFolder data;
    const ChildRun run = runInChild([&] {
        glimmora::DriverOptions options;
        options.assetRoot = pack.root();
        options.dataFolder = data.root();
        options.quietLog = true;
        glimmora::Driver driver(options);
        std::string out;
        // A failed command does not stop the script; its name is put in front of the result, so
        // the final comparison fails and shows which one it was.
        for (const char* line : {"frames 5", "screenshot a.png", "tap 398 177", "wait 0.5"})
            out += driver.execute(line).value("ok", false) ? "" : std::string(line) + " failed; ";
        const nlohmann::json logs = driver.execute("log")["log"];
        int portrait = 0, manifest = 0;
        for (const nlohmann::json& l : logs) {
            const std::string text = l.value("text", "");
            // Adds 1 for each log event that names the file.
            portrait += text.find("play_portrait.png") != std::string::npos;
            manifest += text.find("manifest.json") != std::string::npos;
        }
        return out + driver.state()["running"].get<std::string>() + " " + std::to_string(portrait) +
               " " + std::to_string(manifest);
    });
    ASSERT_TRUE(run.finished) << run.how;
    // The tap must have led to the main screen, and each of the two counted files must be named in
    // exactly one log line, however many frames were run.
    EXPECT_EQ(run.output, "Main_screen 1 1");
}

}  // namespace
}  // namespace badassets
