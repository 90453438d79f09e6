// The asset pack built into the build folder against what the game loads and what the pack's
// sources promise: every asset name in the game's code is in the pack, every image is a valid
// PNG of its manifest size, skeletons, atlases, emitters and the text table load with the
// engine's own readers, and every sound of the sound list is an MP3.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "assets/read_files.h"
#include "assets/png_check.h"
#include "assets/source_scan.h"
#include "platform/data/plist.h"
#include "platform/particles/emitter_config.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/skeleton_data.h"

namespace fs = std::filesystem;
using assets_test::checkPng;

namespace {

using assets_test::readFile;
using assets_test::readJson;

// Paths are made by plain concatenation, so both macros must end with a slash, and the one for the
// build folder must be a string literal to join the text beside it.
const std::string kPack = GLIMMORA_BUILD_DIR "assets/";
const std::string kSources = GLIMMORA_SOURCE_DIR;
// The folders handed to the source scan; an asset name or text key used in a folder that is not
// listed here goes unchecked.
const std::vector<std::string> kGameFolders = {"src/app",  "src/bridge", "src/fx",    "src/menus",
                                               "src/hall", "src/rooms",  "src/launch"};

// The size must exceed four, so a bare ".mp3" is not a sound, and the comparison minds the case,
// so "a.MP3" is not one either.
bool isSound(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
}

// Lines of a tab-separated source list: the first columns, comments and blanks skipped.
std::vector<std::vector<std::string>> tsvRows(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) {
        // Blank lines never become rows, so each row has at least one column and callers read
        // cols[0] without a check; later columns need a size check first.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::istringstream fields(line);
        // An empty column between two tabs is kept, so the columns after it hold their places,
        // while an empty one after the last tab is dropped.
        for (std::string f; std::getline(fields, f, '\t');) cols.push_back(f);
        rows.push_back(cols);
    }
    return rows;
}

// images.tsv names with their "{a..b}" ranges expanded, and their sizes.
std::map<std::string, std::pair<int, int>> sourceImages() {
    std::map<std::string, std::pair<int, int>> out;
    for (const auto& cols : tsvRows(kSources + "assets/images.tsv")) {
        if (cols.size() < 3) continue;
        const std::string& name = cols[0];
        const std::pair<int, int> size{std::stoi(cols[1]), std::stoi(cols[2])};
        // The opening brace alone decides whether a name is a range; a name that has it must also
        // have the two dots and the closing brace, because the substr calls below use all three
        // positions.
        const size_t open = name.find('{'), dots = name.find(".."), close = name.find('}');
        if (open == std::string::npos) {
            out[name] = size;
            continue;
        }
        // For "star_{1..3}.png" the brace is at 5, the dots at 7 and the closing brace at 10, so
        // the first number is substr(6, 1) = "1" and the last substr(9, 1) = "3".
        const int first = std::stoi(name.substr(open + 1, dots - open - 1));
        const int last = std::stoi(name.substr(dots + 2, close - dots - 2));
        // Both ends belong to the range, and the numbers carry no leading zeros. A name that comes
        // up twice keeps the size of the later row.
        for (int n = first; n <= last; ++n) {
            out[name.substr(0, open) + std::to_string(n) + name.substr(close + 1)] = size;
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += "\n  " + i;
    return s;
}

}  // namespace

TEST(SourceScan, ReadsLiteralsAndSkipsComments) {
    struct Case {
        const char* source;
        std::vector<std::string> literals;
    };
    // What could mislead the scanner: quoted names inside both kinds of comment, an escaped quote,
    // a quote as a character literal, a raw string, and an apostrophe that is a digit separator or
    // part of a name.
    const Case cases[] = {
        {R"(auto s = Sprite::create("Hall_bg.png"); // "Old.png")", {"Hall_bg.png"}},
        {"/* \"gone.png\" */ play(\"Tap Button.mp3\");", {"Tap Button.mp3"}},
        {R"(f("a\"b.png", 'x', '"');)", {"a\"b.png"}},
        {"load(R\"(raw name.json)\");", {"raw name.json"}},
        {"int x = 1'000; name(\"LET'S PREPARE A MASK.mp3\");", {"LET'S PREPARE A MASK.mp3"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(assets_test::stringLiterals(c.source), c.literals) << c.source;
    }
    // The argument is taken only from calls of the named function, with or without spaces inside
    // the brackets; "Menu", passed to another function, is left out.
    EXPECT_EQ(assets_test::literalArguments(
                  "a = TesselMultiLanguageString( \"Resume\" ); b = other(\"Menu\");",
                  "TesselMultiLanguageString"),
              std::vector<std::string>{"Resume"});
}

TEST(SourceScan, ExpandsFormatsOverTheValuesTheGameProduces) {
    struct Case {
        const char* literal;
        size_t count;
        const char* first;
        const char* last;
    };
    // A count and both ends pin down each expansion and its order: "Language_%d.png" gives 0 to
    // 10, which is 11 names. A literal without a format comes back as itself, one name.
    const Case cases[] = {
        {"main_title%d.png", 55, "main_title0.png", "main_title54.png"},
        {"Language_%d.png", 11, "Language_0.png", "Language_10.png"},
        {"%s%d.json", 16, "Standing_girl_1.json", "Girl_Back_4.json"},
        {"Char%d_Ear.png", 1, "Char1_Ear.png", "Char1_Ear.png"},
        {"Hall_bg.png", 1, "Hall_bg.png", "Hall_bg.png"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        ASSERT_TRUE(assets_test::expandAssetName(c.literal, names)) << c.literal;
        // Fatal, because front() and back() below must not be called on an empty list.
        ASSERT_EQ(names.size(), c.count) << c.literal;
        EXPECT_EQ(names.front(), c.first);
        EXPECT_EQ(names.back(), c.last);
    }
    // A format the scanner has no values for is refused and not guessed at, so that it can be
    // reported instead of passing unnoticed.
    std::vector<std::string> names;
    EXPECT_FALSE(assets_test::expandAssetName("Undocumented_%d.png", names));
}

TEST(AssetPack, HoldsEveryAssetTheGameLoads) {
    const auto scan = assets_test::scanGameSources(kSources, kGameFolders);
    // A scan that read no files would find no names and so nothing missing; stopping here keeps a
    // wrong source path from passing as success.
    ASSERT_GT(scan.filesRead, 0u) << "no game sources found under " << kSources;
    EXPECT_TRUE(scan.unexpanded.empty())
        << "formats without a documented range (add them to tests/assets/source_scan.cpp):"
        << joined({scan.unexpanded.begin(), scan.unexpanded.end()});
    std::vector<std::string> missing;
    for (const auto& [name, where] : scan.names) {
        // Sounds are left out because a pack may be built without them; the next test looks them
        // up in the source lists instead.
        if (!isSound(name) && !fs::exists(kPack + name))
            missing.push_back(name + " (" + where + ")");
    }
    EXPECT_TRUE(missing.empty()) << "assets loaded by the game but not in " << kPack << ":"
                                 << joined(missing);
}

TEST(AssetPack, SoundListHasEverySoundTheGameLoads) {
    std::set<std::string> listed;
    for (const auto& cols : tsvRows(kSources + "assets/sounds.tsv")) listed.insert(cols[0]);
    const nlohmann::json voices = readJson(kSources + "assets/voices.json");
    ASSERT_TRUE(voices.is_object() && voices.contains("lines")) << "assets/voices.json";
    // A voice line's key is its file name, so it goes into the same set as the names from
    // sounds.tsv. Nothing here reads the pack, so the test also holds for one built without
    // sounds.
    for (const auto& [name, line] : voices["lines"].items()) listed.insert(name);
    const auto scan = assets_test::scanGameSources(kSources, kGameFolders);
    std::vector<std::string> missing;
    for (const auto& [name, where] : scan.names) {
        if (isSound(name) && !listed.count(name)) missing.push_back(name + " (" + where + ")");
    }
    EXPECT_TRUE(missing.empty()) << "sounds the game plays but neither assets/sounds.tsv nor "
                                    "assets/voices.json has:"
                                 << joined(missing);
}

TEST(AssetPack, EverySoundOfTheListsIsAnMp3) {
    const nlohmann::json info = readJson(kPack + "pack.json");
    ASSERT_TRUE(info.is_object()) << "no pack.json in " << kPack;
    // A missing "sounds" entry counts as false, so a pack that does not say it has sounds skips
    // this test and does not fail it.
    if (!info.value("sounds", false)) {
        GTEST_SKIP() << "the pack was built without sounds: " << info.value("soundNote", "");
    }
    const bool music = info.value("music", false);
    std::vector<std::string> files;
    for (const auto& cols : tsvRows(kSources + "assets/sounds.tsv")) {
        // Music rows are expected only when the pack says it holds music; rows of another kind are
        // expected in any pack that has sounds.
        if (cols.size() >= 2 && (cols[1] != "music" || music)) files.push_back(cols[0]);
    }
    const nlohmann::json voices = readJson(kSources + "assets/voices.json");
    ASSERT_TRUE(voices.is_object() && voices.contains("lines")) << "assets/voices.json";
    // Only the languages the pack names are checked, none if it names none. English voices lie at
    // the top of the pack, the others in a folder named after their language.
    for (const std::string& language : info.value("voiceLanguages", std::vector<std::string>{})) {
        for (const auto& [name, line] : voices["lines"].items())
            files.push_back(language == "en" ? name : language + "/" + name);
    }
    std::vector<std::string> bad;
    for (const std::string& file : files) {
        // Three bytes are enough: an MP3 starts with an "ID3" tag or with a frame header, whose
        // first eleven bits are set. The bytes FF FB pass, as FB & E0 is E0. The casts matter
        // because char may be signed, and 0xFF would then compare as -1.
        const std::string head = readFile(kPack + file).substr(0, 3);
        const bool mp3 = head == "ID3" || (head.size() >= 2 && uint8_t(head[0]) == 0xFF &&
                                           (uint8_t(head[1]) & 0xE0) == 0xE0);
        if (!mp3) bad.push_back(file);
    }
    EXPECT_TRUE(bad.empty()) << "missing or not MP3:" << joined(bad);
    // The skip comes after the check, so the files that should be there have been tested, and a
    // failure above still counts as a failure.
    if (!info.value("voices", false) || !music)
        GTEST_SKIP() << "sounds were left out: " << info.value("soundNote", "");
}

TEST(AssetPack, ImagesAreValidPngsOfTheirManifestSize) {
    const nlohmann::json manifest = readJson(kPack + "manifest.json");
    ASSERT_TRUE(manifest.is_object() && manifest.contains("images")) << "no manifest.json";
    std::vector<std::string> bad;
    for (const auto& [name, size] : manifest["images"].items()) {
        int w = 0, h = 0;
        // checkPng returns an empty string for a good file and otherwise the reason; w and h
        // receive the size that is compared with the manifest's two-number array.
        const std::string why = checkPng(kPack + name, w, h);
        if (!why.empty()) {
            bad.push_back(name + ": " + why);
        } else if (size != nlohmann::json{w, h}) {
            bad.push_back(name + ": " + std::to_string(w) + "x" + std::to_string(h) +
                          ", the manifest says " + size.dump());
        }
    }
    // The other direction: the loop above sees only what the manifest lists, so an image that
    // never reached the manifest would go unnoticed without this one.
    for (const auto& [name, size] : sourceImages()) {
        if (!manifest["images"].contains(name)) {
            bad.push_back(name + ": in images.tsv but not in the manifest");
        } else if (manifest["images"][name] != nlohmann::json{size.first, size.second}) {
            bad.push_back(name + ": a different size than images.tsv gives");
        }
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
    // The manifest may list more images than images.tsv gives, but not fewer.
    EXPECT_GE(manifest["images"].size(), sourceImages().size());
}

TEST(AssetPack, SkeletonsLoadWithTheirAnimationsAndPages) {
    struct Family {
        const char* prefix;
        int count;
        std::vector<std::string> animations;
    };
    // Each family has its own count, numbered from 1, and only the animations named here are
    // looked for; a skeleton may have others.
    const Family families[] = {
        {"Standing_girl_", 4, {"Walk_Step_2"}},
        {"Sitting_girl_", 4, {"Idle_Happy_EB"}},
        {"Girl_Side_", 4, {"Walk_EB"}},
        {"Girl_Back_", 4, {"Walk"}},
        {"Germ_", 3, {"Animation_1", "Animation_3"}},
    };
    for (const Family& f : families) {
        for (int n = 1; n <= f.count; ++n) {
            const std::string base = f.prefix + std::to_string(n);
            SCOPED_TRACE(base);
            std::string error;
            // The atlas comes first because the skeleton is parsed against it, and a failure stops
            // the test before the atlas is dereferenced.
            const auto atlas = eng::Atlas::parse(readFile(kPack + base + ".atlas"), error);
            ASSERT_TRUE(atlas) << base << ".atlas: " << error;
            for (const eng::AtlasPage& page : atlas->pages()) {
                int w = 0, h = 0;
                EXPECT_EQ(checkPng(kPack + page.file, w, h), "") << page.file;
                // The size written in the atlas must be that of the picture itself, since the
                // regions are placed in the page's pixels.
                EXPECT_EQ(w, int(page.size.width)) << page.file;
                EXPECT_EQ(h, int(page.size.height)) << page.file;
            }
            const std::string json = readFile(kPack + base + ".json");
            const auto data = eng::SkeletonData::parse(json, *atlas, 1.f, error);
            ASSERT_TRUE(data) << base << ".json: " << error;
            for (const std::string& anim : f.animations) {
                const eng::Animation* a = data->findAnimation(anim);
                ASSERT_NE(a, nullptr) << anim;
                // An animation that exists but lasts no time would pass the lookup alone.
                EXPECT_GT(a->duration(), 0.f) << anim;
            }
            // A dragged customer must be able to cover two stations 222 units apart.
            if (std::string(f.prefix) == "Standing_girl_") {
                // A skeleton without a "height" reads as 0 and fails; exactly 222 passes.
                EXPECT_GE(readJson(kPack + base + ".json")["skeleton"].value("height", 0.0), 222.0);
            }
        }
    }
}

TEST(AssetPack, EmittersLoadAndUseImagesOfThePack) {
    const nlohmann::json manifest = readJson(kPack + "manifest.json");
    // Each key is looked up by itself, so a failure names the one that is absent, whatever
    // fromPlist makes of it.
    const char* keys[] = {"maxParticles",
                          "duration",
                          "particleLifespan",
                          "particleLifespanVariance",
                          "angle",
                          "angleVariance",
                          "speed",
                          "speedVariance",
                          "gravityx",
                          "gravityy",
                          "sourcePositionVariancex",
                          "sourcePositionVariancey",
                          "startParticleSize",
                          "startParticleSizeVariance",
                          "finishParticleSize",
                          "finishParticleSizeVariance",
                          "startColorRed",
                          "startColorGreen",
                          "startColorBlue",
                          "startColorAlpha",
                          "finishColorRed",
                          "finishColorGreen",
                          "finishColorBlue",
                          "finishColorAlpha",
                          "rotationStart",
                          "rotationEnd",
                          "textureFileName"};
    int emitters = 0;
    for (const auto& entry : fs::directory_iterator(kPack)) {
        const std::string name = entry.path().filename().string();
        // The text table has the same extension as the emitters but another structure, so it is
        // passed over here and has a test of its own.
        if (entry.path().extension() != ".plist" || name == "MultiLanguage.plist") continue;
        SCOPED_TRACE(name);
        ++emitters;
        std::string error;
        const auto root = eng::plist::parseFile(entry.path().string(), &error);
        ASSERT_TRUE(root) << error;
        for (const char* key : keys) EXPECT_NE(root->find(key), nullptr) << key;
        const auto config = eng::EmitterConfig::fromPlist(*root, error);
        ASSERT_TRUE(config) << error;
        // The texture must be listed as well as present on disk: being in the manifest is what
        // brings it under the PNG and size check.
        EXPECT_TRUE(manifest["images"].contains(config->textureFileName))
            << config->textureFileName;
        EXPECT_TRUE(fs::exists(kPack + config->textureFileName)) << config->textureFileName;
    }
    // Without a minimum, a pack with no emitters would pass, as the loop would have nothing to
    // check.
    EXPECT_GE(emitters, 7);
}

TEST(AssetPack, TextTableHasAStringForEveryLanguageId) {
    std::string error;
    const auto root = eng::plist::parseFile(kPack + "MultiLanguage.plist", &error);
    ASSERT_TRUE(root && root->isDict()) << error;
    // Language ids whose text may not be empty; for the other ids the table need only hold a
    // string, which may be empty.
    const int popupIds[] = {54, 19, 10, 15, 41, 29, 26, 34, 2, 21, 13};
    // Keys required whether or not the scan finds them; those found in the sources are added to
    // the set, which drops repeats.
    std::set<std::string> needed = {
        "Level",  "Success", "Failed", "You have earned",  "Current coins",
        "Resume", "Restart", "Menu",   "Congratulations!", "You have used all of the tools."};
    // The loop runs over a member of the temporary scan result, which keeps the whole result alive
    // until the loop ends.
    for (const std::string& key : assets_test::scanGameSources(kSources, kGameFolders).textKeys) {
        needed.insert(key);
    }
    for (const std::string& key : needed) EXPECT_NE(root->find(key), nullptr) << key;
    for (const auto& [key, value] : root->asDict()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(value.isArray());
        // The ids run from 0 to 54, so 55 entries are needed before any is read by its id; the
        // highest popup id, 54, is the last one.
        ASSERT_EQ(value.size(), 55u);
        for (size_t id = 0; id < 55; ++id) EXPECT_TRUE(value.at(id)->isString()) << id;
        EXPECT_EQ(value.at(13)->asString(), key);  // id 13 is English, the key's own wording
        for (int id : popupIds) EXPECT_FALSE(value.at(size_t(id))->asString().empty()) << id;
    }
    // The popup's languages are translated, not English copies.
    EXPECT_NE(root->find("Success")->at(19)->asString(), "Success");
    // Checked on one language and one key as a sample, like the line above.
    EXPECT_NE(root->find("Congratulations!")->at(54)->asString(), "Congratulations!");
}
