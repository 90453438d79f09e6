// Localised text: the device language picks the column unless the player picked one; texts
// the table lacks fall back to English, then to the key itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_state.h"
#include "app/language_id.h"
#include "app/multi_language.h"
#include "platform/engine.h"

namespace glimmora {
namespace {

// Runs the lookup on a bare engine without launching the game. Each test calls start() with a
// device language and may do so several times, on one data folder that lasts for the whole test.
class LanguageTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "glimmora-language-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir_ = pattern;
    }
    void TearDown() override {
        // The engine is destroyed before its folder is removed, so it cannot write there
        // afterwards.
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    eng::Engine& start(const std::string& device,
                       const std::string& assets = GLIMMORA_TEST_FIXTURES "language/") {
        // The old engine must be gone before a new one opens the same folder. The returned
        // reference is good until the next start().
        engine_.reset();
        eng::EngineOptions options;
        options.assetRoot = assets;
        options.writablePath = dataDir_ + "/";
        options.deviceLanguage = device;
        options.quietLog = true;
        engine_ = std::make_unique<eng::Engine>(options);
        return *engine_;
    }

    std::string dataDir_;
    std::unique_ptr<eng::Engine> engine_;
};

TEST_F(LanguageTest, DeviceCodesMapToTheirIds) {
    struct Case {
        const char* code;
        int id;
    };
    // Codes match in lower case and in full: EN, Fr and fra are not recognised and give 13, the
    // same id as en. An empty code does so too.
    const Case cases[] = {{"ad", 0},  {"ar", 2},  {"de", 10}, {"en", 13}, {"es", 15},
                          {"fr", 19}, {"hi", 21}, {"hr", 22}, {"ja", 26}, {"ko", 29},
                          {"lv", 31}, {"nl", 34}, {"ru", 41}, {"th", 49}, {"zh", 54},
                          {"EN", 13}, {"Fr", 13}, {"", 13},   {"xx", 13}, {"fra", 13}};
    for (const auto& c : cases) {
        start(c.code);
        EXPECT_EQ(getCurrentLanguageID(), c.id) << '"' << c.code << '"';
    }
}

TEST_F(LanguageTest, LookupPicksTheLanguageAndFallsBack) {
    struct Case {
        const char* device;
        bool picked;   // "IsLocalAppLanguage"
        int pickedId;  // "MyMultiLanguageID"
        const char* key;
        const char* text;  // expected result
        int languageId;    // LanguageID afterwards
    };
    // Texts such as Short #13 carry the column they came from. With device fr, LanguageID stays 19
    // while the text is taken from column 13, so a fallback changes the text but not the language.
    const Case cases[] = {
        {"fr", false, 0, "Success", "Succ\xc3\xa8s", 19},
        {"hr", false, 0, "Success", "Uspjeh", 22},
        {"de", true, 26, "Success", "\xe6\x88\x90\xe5\x8a\x9f", 26},
        {"fr", true, 26, "Success", "\xe6\x88\x90\xe5\x8a\x9f", 26},
        {"EN", false, 0, "Success", "Success", 13},
        {"zh", false, 0, "Success", "Success #54", 54},
        // A saved id is only used once the player picked a language.
        {"fr", false, 26, "Success", "Succ\xc3\xa8s", 19},
        // Saved ids no text array can hold read as English.
        {"fr", true, 55, "Success", "Success", 13},
        {"fr", true, -1, "Success", "Success", 13},
        {"fr", false, 0, "Short", "Short #13", 19},      // no entry for the language
        {"fr", false, 0, "Mixed", "Mixed #13", 19},      // the entry is not text
        {"fr", false, 0, "NoEnglish", "NoEnglish", 19},  // not even English
        {"fr", false, 0, "Not in the table", "Not in the table", 19},
        {"fr", false, 0, "NotAnArray", "NotAnArray", 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " / " + c.key + " / picked " +
                     std::to_string(c.picked) + " " + std::to_string(c.pickedId));
        eng::Engine& engine = start(c.device);
        // Both keys are written for each row, since the rows share a data folder and could
        // otherwise see what an earlier row saved.
        engine.store().setBoolForKey("IsLocalAppLanguage", c.picked);
        engine.store().setIntegerForKey("MyMultiLanguageID", c.pickedId);
        // No language has this id, so the check below proves that the lookup itself sets
        // LanguageID.
        LanguageID = -7;
        EXPECT_EQ(TesselMultiLanguageString(c.key), c.text);
        EXPECT_EQ(LanguageID, c.languageId);
    }
}

TEST_F(LanguageTest, EveryLookupRefreshesTheLanguage) {
    eng::Engine& engine = start("fr");
    EXPECT_EQ(TesselMultiLanguageString("Success"), "Succ\xc3\xa8s");
    // Changes the language under a running engine. The next lookup must notice it without a
    // restart or any other call.
    engine.platform().setCurrentLanguageCode("hr");
    EXPECT_EQ(TesselMultiLanguageString("Success"), "Uspjeh");
    EXPECT_EQ(LanguageID, 22);
    // From here the picked language 13 wins over the device's hr.
    engine.store().setBoolForKey("IsLocalAppLanguage", true);
    engine.store().setIntegerForKey("MyMultiLanguageID", 13);
    EXPECT_EQ(TesselMultiLanguageString("Success"), "Success");
    EXPECT_EQ(LanguageID, 13);
}

TEST_F(LanguageTest, MissingTableGivesTheKeyAndALogLine) {
    eng::Engine& engine = start("fr", dataDir_ + "/no-assets/");
    // Starting the engine may log lines of its own, so the test counts from here.
    const size_t before = engine.events().logs.size();
    EXPECT_EQ(TesselMultiLanguageString("Success"), "Success");
    // The language is still worked out when there is no table: 19 belongs to fr.
    EXPECT_EQ(LanguageID, 19);
    ASSERT_EQ(engine.events().logs.size(), before + 1);
    EXPECT_NE(engine.events().logs.back().text.find("MultiLanguage.plist"), std::string::npos);
}

// A damaged table is read once and said once, however many texts are looked up; mended, it is
// read again.
TEST_F(LanguageTest, ADamagedTableIsSaidOncePerReadAndReadAgainOnceMended) {
    const std::string assets = dataDir_ + "/assets/";
    std::filesystem::create_directories(assets);
    const std::string table = assets + "MultiLanguage.plist";
    // The temporary stream closes at the end of this statement, so the cut-off text is on disk
    // before the engine looks for it.
    std::ofstream(table) << "<plist><dict><key>Success";
    eng::Engine& engine = start("en", assets);
    const size_t before = engine.events().logs.size();
    // Three lookups, one of them repeated, all give back their key. Together they may add a single
    // log line.
    for (const char* key : {"Success", "Level", "Success"})
        EXPECT_EQ(TesselMultiLanguageString(key), key);
    ASSERT_EQ(engine.events().logs.size(), before + 1);
    EXPECT_NE(engine.events().logs.back().text.find("\"Success\""), std::string::npos);

    // Replaces the damaged table while the engine runs, so the next lookup has to find out for
    // itself that the file has changed.
    std::filesystem::copy_file(GLIMMORA_TEST_FIXTURES "language/MultiLanguage.plist", table,
                               std::filesystem::copy_options::overwrite_existing);
    // A table still taken for damaged would give the bare key Short here, so the column number
    // proves a fresh read.
    EXPECT_EQ(TesselMultiLanguageString("Short"), "Short #13");
    EXPECT_EQ(engine.events().logs.size(), before + 1);
}

}  // namespace
}  // namespace glimmora
