// The loaders under a decimal-comma locale (a JVM host started under de_DE sets one for the
// whole process): every file of the pack reads as under "C", and the numbers the files hold
// with a '.' keep their fractions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "common/comma_locale.h"
#include "common/native_only.h"
#include "engine/asset_engine.h"
#include "engine/draw_recorder.h"
#include "engine/temp_assets.h"
#include "platform/data/plist.h"
#include "platform/particles/particle_system.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton_node.h"
#include "platform/store/settings_store.h"

namespace {

using enginetest::TempAssets;
namespace fs = std::filesystem;

const std::string kPack = std::string(GLIMMORA_BUILD_DIR) + "assets/";

// What a player would see of every particle file and skeleton of the pack, as text (the
// stream's own locale is always the classic one), and the log lines their loading gave.
struct PackReading {
    std::string seen;
    std::vector<std::string> logs;
};

// Reads the pack's files from folder (the pack itself, or a folder of links to its files).
PackReading readThePack(const std::string& folder) {
    TempAssets writable;
    auto engine = enginetest::makeAssetEngine(folder, writable);
    std::ostringstream out;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kPack)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        if (file.extension() == ".plist" && name != "MultiLanguage.plist") {
            auto system = eng::ParticleSystem::create(name);
            for (int i = 0; i < 30; ++i) system->update(1.f / 60);
            enginetest::DrawRecorder recorder;
            system->draw(recorder, system->nodeToWorldTransform());
            out << name << ": " << system->getConfig().life << " " << system->getConfig().speed
                << " " << system->getParticleCount();
            for (const auto& r : recorder.records) {
                out << " " << r.dst.size.width << "x" << r.dst.size.height << "@" << r.centre().x
                    << "," << r.centre().y << "/" << int(r.params.opacity);
            }
            out << "\n";
        } else if (file.extension() == ".json" &&
                   fs::exists(kPack + file.stem().string() + ".atlas")) {
            auto skeleton = eng::SkeletonNode::create(name, file.stem().string() + ".atlas", 0.5f);
            out << name << ":";
            for (const std::string& animation : skeleton->getAnimationNames()) {
                skeleton->setAnimation(0, animation, true);
                skeleton->update(0.3f);
                const eng::Rect box = skeleton->getBoundingBox();
                out << " " << animation << " " << box.origin.x << "," << box.origin.y << " "
                    << box.size.width << "x" << box.size.height;
            }
            out << "\n";
        }
    }
    PackReading reading{out.str(), {}};
    for (const auto& line : engine->events().logs) reading.logs.push_back(line.text);
    return reading;
}

TEST(DecimalComma, EveryParticleFileAndSkeletonOfThePackReadsAsUnderC) {
    GLIMMORA_NATIVE_ONLY("the browser's C library has the C locale only");
    const PackReading inC = readThePack(kPack);
    ASSERT_NE(inC.seen.find("PhaseCompleteParticle.plist"), std::string::npos) << inC.seen;
    ASSERT_NE(inC.seen.find("Germ_1.json"), std::string::npos) << inC.seen;
    testcommon::CommaLocale comma;
    ASSERT_TRUE(comma.active());
    // The engine keeps what it read of a file by the file's path: read through links of other
    // paths, every file is parsed again under the comma.
    TempAssets links;
    for (const auto& entry : fs::directory_iterator(kPack))
        fs::create_symlink(entry.path(), links.root() + entry.path().filename().string());
    const PackReading underComma = readThePack(links.root());
    EXPECT_EQ(underComma.seen, inC.seen);
    EXPECT_EQ(underComma.logs, inC.logs);
}

TEST(DecimalComma, FractionsInFilesKeepTheirValue) {
    GLIMMORA_NATIVE_ONLY("the browser's C library has the C locale only");
    testcommon::CommaLocale comma;
    ASSERT_TRUE(comma.active());

    std::string error;
    const auto plist = eng::plist::parseString(
        "<plist version=\"1.0\"><dict><key>life</key><real>0.25</real>"
        "<key>text</key><string>1.5e1</string></dict></plist>",
        &error);
    ASSERT_TRUE(plist) << error;
    EXPECT_EQ(plist->asDict().at("life").asNumber(), 0.25);
    EXPECT_EQ(plist->asDict().at("text").asNumber(), 15);

    const auto atlas = eng::Atlas::parse(
        "page.png\nsize: 64.5, 32\nregion\n  xy: 1.5, 2\n  size: 10.25, 8\n  orig: 12, 9.5\n"
        "  offset: 0.5, 0.75\n",
        error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->pages()[0].size, eng::Size(64.5f, 32));
    const eng::AtlasRegion& r = atlas->regions().at(0);
    EXPECT_EQ(r.x, 1.5f);
    EXPECT_EQ(r.width, 10.25f);
    EXPECT_EQ(r.originalHeight, 9.5f);
    EXPECT_EQ(r.offsetY, 0.75f);

    // The settings file: written with a '.', read back to the same float.
    TempAssets folder;
    const std::string path = folder.root() + "settings.json";
    {
        eng::SettingsStore store(path, nullptr);
        store.setFloatForKey("Scale_Ratio", 0.85f);
        ASSERT_TRUE(store.flush());
    }
    std::ifstream in(path);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text.find("0,85"), std::string::npos) << text;
    eng::SettingsStore again(path, nullptr);
    EXPECT_EQ(again.getFloatForKey("Scale_Ratio", 0), 0.85f);
}

}  // namespace
