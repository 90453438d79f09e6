// Played in Japanese, or in any other language of the popup written in another script than the
// Latin one (Chinese, Korean, Russian, Arabic, Hindi), no scene or popup shows an English word:
// every text drawn on the tour's stops and every few frames of whole levels played by the
// autoplay is read for words of three or more Latin letters. Each such word is a fault (said
// whether the English text table has it, a text the Japanese table lacks); the game's name is
// allowed, and digits (levels, coins, the countdown) are no words.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/pictures.h"
#include "driver/driver_test_support.h"
#include "platform/data/plist.h"
#include "texts/drawn_pieces.h"
#include "texts/tour.h"

namespace glimmora::testing {
namespace {

constexpr PictureLanguage kJapanese = kPictureLanguages[1];
// The language popup's languages written in another script than the Latin one.
constexpr PictureLanguage kOtherScripts[] = {kJapanese,      {"zh", 54, ""}, {"ko", 29, ""},
                                             {"ru", 41, ""}, {"ar", 2, ""},  {"hi", 21, ""}};
constexpr int kEnglishId = 13;
const std::set<std::string> kAllowed = {"glimmora"};

// The runs of three or more Latin letters in a text, lower-cased.
std::vector<std::string> latinWords(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? text[i] : ' ';
        if (c < 0x80 && std::isalpha(c)) {
            word += char(std::tolower(c));
            continue;
        }
        if (word.size() >= 3) out.push_back(word);
        word.clear();
    }
    return out;
}

// Every word of the English text table.
std::set<std::string> englishWords(const std::string& assetRoot) {
    std::set<std::string> words;
    std::string error;
    const auto table = eng::plist::parseFile(assetRoot + "MultiLanguage.plist", &error);
    EXPECT_TRUE(table && table->isDict()) << error;
    if (!table || !table->isDict()) return words;
    for (const auto& [key, texts] : table->asDict()) {
        const eng::PlistValue* english = texts.at(kEnglishId);
        if (english && english->isString())
            for (const std::string& w : latinWords(english->asString())) words.insert(w);
    }
    return words;
}

// The texts drawn on stage (shown, not see-through, on the screen).
std::vector<std::string> shownTexts(eng::Node& scene) {
    std::vector<std::string> out;
    const eng::Rect screen(0, 0, 768, 1024);
    for (const texts_test::Piece& p : texts_test::drawnPieces(scene)) {
        if (!p.label || p.params.opacity == 0) continue;
        // A popup scaled to nothing until it opens shows nothing yet.
        const eng::Rect box = p.params.toWorld.applyToRect(p.dst);
        if (box.size.width < 1 || box.size.height < 1 || !box.intersectsRect(screen)) continue;
        out.push_back(p.label->getShownString());
    }
    return out;
}

// The class of the scene's first layer ("Hall", "SpaView"): where a text was seen.
std::string stageName(const eng::Node& scene) {
    for (const eng::NodePtr& child : scene.getChildren())
        if (child->isKind(eng::NodeKind::Layer)) return child->className();
    return "?";
}

class EnglishWords {
  public:
    explicit EnglishWords(const std::string& assetRoot) : table_(englishWords(assetRoot)) {}
    bool tableRead() const { return !table_.empty(); }
    void read(const std::string& where, eng::Node& scene) {
        for (const std::string& text : shownTexts(scene)) {
            ++texts_;
            for (const std::string& w : latinWords(text))
                if (!kAllowed.count(w)) found_[w].insert(where + ": \"" + text + "\"");
        }
    }
    int texts() const { return texts_; }
    std::string faults() const {
        std::ostringstream s;
        for (const auto& [word, places] : found_) {
            s << "\n  \"" << word << "\"" << (table_.count(word) ? " (an English text)" : "")
              << " in " << *places.begin();
            if (places.size() > 1) s << " and " << places.size() - 1 << " more";
        }
        return s.str();
    }

  private:
    std::set<std::string> table_;
    std::map<std::string, std::set<std::string>> found_;
    int texts_ = 0;
};

std::unique_ptr<Driver> driverIn(const TempFolder& folder, const PictureLanguage& language) {
    auto d = std::make_unique<Driver>(optionsIn(folder));
    pickLanguage(*d, language);
    return d;
}

class EnglishWordsInAnotherScript : public ::testing::TestWithParam<PictureLanguage> {};

TEST_P(EnglishWordsInAnotherScript, NoScreenOrPopupShowsOne) {
    EnglishWords words(DriverOptions().assetRoot);
    ASSERT_TRUE(words.tableRead());
    for (const Stop& stop : tourStops()) {
        SCOPED_TRACE(stop.name);
        TempFolder folder;
        std::unique_ptr<Driver> d = driverIn(folder, GetParam());
        stop.open(*d);
        if (::testing::Test::HasFatalFailure()) return;
        words.read(stop.name, *d->engine().director().getRunningScene());
    }
    EXPECT_GT(words.texts(), 20);
    EXPECT_EQ(words.faults(), "");
}

TEST_P(EnglishWordsInAnotherScript, NoneShowsWhileLevelsArePlayed) {
    EnglishWords words(DriverOptions().assetRoot);
    ASSERT_TRUE(words.tableRead());
    TempFolder folder;
    std::unique_ptr<Driver> d = driverIn(folder, GetParam());
    ok(*d, "store-set EnableLevel int 20");
    for (const auto& [first, last] : {std::pair{1, 2}, std::pair{12, 12}}) {
        playAndLook(*d, first, last,
                    [&](eng::Node& scene) { words.read(stageName(scene), scene); });
    }
    EXPECT_GT(words.texts(), 100);
    EXPECT_EQ(words.faults(), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, EnglishWordsInAnotherScript, ::testing::ValuesIn(kOtherScripts),
                         languageName);

// The reading itself: what counts as a word, and that an English text shown is found.
TEST(EnglishWordsCheck, ReadsWordsOfThreeLatinLettersAndFindsAnEnglishTextShown) {
    EXPECT_EQ(latinWords("Level 12: Play again!"),
              (std::vector<std::string>{"level", "play", "again"}));
    EXPECT_EQ(latinWords("レベル 12 OK x2 Glimmora"), (std::vector<std::string>{"glimmora"}));
    EXPECT_TRUE(latinWords("ごほうび 30").empty());

    TempFolder folder;
    std::unique_ptr<Driver> d = driverIn(folder, kJapanese);
    ok(*d, "scene Main_screen");
    ok(*d, "wait 1");
    eng::Node& scene = *d->engine().director().getRunningScene();
    EnglishWords clean(d->options().assetRoot);
    clean.read("main screen", scene);
    EXPECT_EQ(clean.faults(), "");
    auto planted = eng::Label::create("Beauty salon", "", 30);
    scene.addChild(planted);
    planted->setPosition(384, 500);
    EnglishWords words(d->options().assetRoot);
    words.read("main screen", scene);
    EXPECT_NE(words.faults().find("\"beauty\" (an English text) in main screen"), std::string::npos)
        << words.faults();
}

}  // namespace
}  // namespace glimmora::testing
