// Every localised text at its place, in each of the eleven languages of the language popup:
// the main screen's subtitle, the result popup (won, lost, and of a two-digit level), the pause
// popup and the three rooms' completion popups. Each text must lie inside the picture it is written
// on, clear of every other text, and read against what is drawn around its glyphs with a contrast
// of at least 4.5:1, measured on the frame. The figures go to the build's pictures/ folder, with a
// contact sheet of the main screen and the popups in all eleven languages.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "hall/hall.h"
#include "platform/core/sprite.h"
#include "platform/engine.h"
#include "rooms/mixer/mixer_view.h"
#include "rooms/pimple/pimple_view.h"
#include "rooms/spa/spa_view.h"
#include "texts/contact_sheet.h"
#include "texts/text_frame.h"
#include "texts/tour.h"

namespace glimmora::testing {
namespace {

namespace fs = std::filesystem;
using texts_test::PlacedText;

struct Language {
    const char* code;
    int id;
};
// The language popup's eleven, in its order.
constexpr Language kLanguages[] = {{"zh", 54}, {"fr", 19}, {"de", 10}, {"es", 15},
                                   {"ru", 41}, {"ko", 29}, {"ja", 26}, {"nl", 34},
                                   {"ar", 2},  {"hi", 21}, {"en", 13}};

// A screen with texts: how to get there, and the picture whose layer holds the texts checked
// (empty: the whole scene).
struct Screen {
    const char* name;
    std::function<void(Driver&)> open;
    const char* holder;
};

// The node that holds the texts to check: the layer of the holder picture, or the scene.
const eng::Node* holderOf(const eng::Node& scene, const std::string& texture) {
    if (texture.empty()) return &scene;
    const eng::Node* found = nullptr;
    std::function<void(const eng::Node&)> visit = [&](const eng::Node& n) {
        const eng::Sprite* s = eng::nodeCast<eng::Sprite>(&n);
        if (!found && s && s->textureName() == texture && n.isShown()) found = n.getParent();
        for (const eng::NodePtr& c : n.getChildren()) visit(*c);
    };
    visit(scene);
    return found;
}

template <class Room, class Done>
void roomDone(Driver& d, const char* scene, Done done, double grow) {
    ok(d, std::string("scene ") + scene);
    Room* room = runningLayer<Room>(d);
    ASSERT_NE(room, nullptr);
    (room->*done)();
    ok(d, "wait " + std::to_string(grow));
}

const Screen kScreens[] = {
    {"main_screen",
     [](Driver& d) {
         ok(d, "scene Main_screen");
         ok(d, "wait 2.5");  // the title has dropped in
     },
     ""},
    {"result_won", [](Driver& d) { resultPopup(d, true); }, "Level_complete_pop_up.png"},
    {"result_lost", [](Driver& d) { resultPopup(d, false); }, "Level_complete_pop_up.png"},
    {"hall_reward", hallReward, "PopUpGirl.png"},
    {"pause_popup",
     [](Driver& d) {
         ok(d, "scene Pause_Popup");
         ok(d, "frames 2");
     },
     ""},
    {"spa_done",
     [](Driver& d) { roomDone<SpaView>(d, "SpaView", &SpaView::ViewCompleteParticle, kBurstOver); },
     "Complete_Popup.png"},
    {"pimple_done",
     [](Driver& d) {
         // The room ends in the lens's close-up, which has put the portrait away.
         ok(d, "scene PimpleView");
         const eng::Node* portrait =
             holderOf(*d.engine().director().getRunningScene(), "Spa_Character1.png");
         ASSERT_NE(portrait, nullptr);
         const_cast<eng::Node*>(portrait)->setScale(0.f);
         runningLayer<PimpleView>(d)->Phase_done();
         ok(d, "wait " + std::to_string(kBurstOver + 1));
     },
     "Complete_Popup.png"},
    {"mixer_done",
     [](Driver& d) { roomDone<MixerView>(d, "MixerView", &MixerView::Phase_done, kBurstOver + 1); },
     "Complete_Popup.png"},
    // A number of two digits takes more of the row beside the word.
    {"result_level_20",
     [](Driver& d) {
         ok(d, "global SelectedLevel 20");
         resultPopup(d, true);
     },
     "Level_complete_pop_up.png"},
};

std::unique_ptr<Driver> driverIn(const TempFolder& folder, const Language& lang) {
    DriverOptions options = optionsIn(folder);
    options.deviceLanguage = lang.code;
    return std::make_unique<Driver>(options);
}

fs::path pictures() {
    const fs::path out = fs::path(GLIMMORA_BUILD_DIR) / "pictures";
    fs::create_directories(out);
    return out;
}

std::string boxText(const eng::Rect& r) {
    char s[64];
    std::snprintf(s, sizeof s, "%.0f,%.0f %.0fx%.0f", r.origin.x, r.origin.y, r.size.width,
                  r.size.height);
    return s;
}

class TextsInEveryLanguage : public ::testing::TestWithParam<Language> {};

// Opens the screen in the language and checks every text it shows; the figures go to `figures`.
void checkScreen(const Screen& screen, const Language& lang, std::ostream& figures) {
    SCOPED_TRACE(std::string(lang.code) + " " + screen.name);
    TempFolder folder;
    std::unique_ptr<Driver> d = driverIn(folder, lang);
    ASSERT_EQ(d->state()["globals"]["LanguageID"], lang.id);
    screen.open(*d);
    if (::testing::Test::HasFatalFailure()) return;
    const eng::Node& scene = *d->engine().director().getRunningScene();
    const eng::Node* holder = holderOf(scene, screen.holder);
    ASSERT_NE(holder, nullptr) << screen.holder;
    const std::vector<PlacedText> texts = texts_test::placedTexts(scene, *holder);
    ASSERT_FALSE(texts.empty());

    const fs::path shot =
        keepPicture(*d, std::string("texts_") + lang.code + "_" + screen.name + ".png");
    texts_test::Frame frame;
    ASSERT_TRUE(frame.load(shot.string())) << shot;
    const eng::Rect window(0, 0, float(frame.width), float(frame.height));
    for (size_t i = 0; i < texts.size(); ++i) {
        const PlacedText& t = texts[i];
        EXPECT_TRUE(texts_test::inside(t.box, window, 0)) << t.text << " leaves the window";
        EXPECT_GT(t.place.size.width, 0) << t.text << " is written on no picture";
        EXPECT_TRUE(texts_test::inside(t.box, t.place, 4))
            << "\"" << t.text << "\" (" << boxText(t.box) << ") spills over " << t.placeName << " ("
            << boxText(t.place) << ")";
        for (size_t j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(texts_test::overlap(t.box, texts[j].box))
                << "\"" << t.text << "\" runs into \"" << texts[j].text << "\"";
        }
        const texts_test::Contrast c = texts_test::measureContrast(frame, t);
        EXPECT_GT(c.glyphPixels, 15) << "\"" << t.text << "\" is not drawn";
        EXPECT_GE(c.ratio, 4.5) << "\"" << t.text << "\" on " << t.placeName << ": glyphs "
                                << c.fillLuminance << ", around them " << c.aroundLuminance;
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", c.ratio);
        figures << screen.name << '\t' << t.text << '\t' << t.label->getFontSize() << '\t'
                << boxText(t.box) << '\t' << t.placeName << '\t' << ratio << '\n';
    }
}

std::ofstream figuresFile(const std::string& name) {
    std::ofstream out(pictures() / name);
    out << "screen\ttext\tfont size\tbox\tplace\tcontrast\n";
    return out;
}

TEST_P(TextsInEveryLanguage, FitTheirPlacesApartAndReadClearly) {
    const Language lang = GetParam();
    std::ofstream figures = figuresFile(std::string("text_contrast_") + lang.code + ".tsv");
    for (const Screen& screen : kScreens) checkScreen(screen, lang, figures);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsInEveryLanguage, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.code); });

// The texts that are no translation (level numbers, coin counts, the hall's counters) read as
// clearly over their pictures.
TEST(TextsOfTheOtherScreens, FitTheirPlacesApartAndReadClearly) {
    const Screen others[] = {
        {"level_map",
         [](Driver& d) {
             ok(d, "store-set EnableLevel int 20");
             ok(d, "store-set CoinCollect int 12345");
             ok(d, "scene LevelScreen");
             ok(d, "wait 0.5");
         },
         ""},
        {"hall",
         [](Driver& d) {
             ok(d, "scene Hall");
             ok(d, "wait 1");
         },
         ""},
        {"spa_room",
         [](Driver& d) {
             ok(d, "scene SpaView");
             ok(d, "wait 1");
         },
         ""},
    };
    std::ofstream figures = figuresFile("text_contrast_other_screens.tsv");
    for (const Screen& screen : others) checkScreen(screen, kLanguages[10], figures);
}

// For people to look at: the main screen, the result popup won and lost, and the pause popup,
// one column per language in the popup's order.
TEST(TextsContactSheet, ShowsTheMainScreenAndThePopupsInAllElevenLanguages) {
    const std::vector<const Screen*> rows = {&kScreens[0], &kScreens[1], &kScreens[2],
                                             &kScreens[4]};
    std::vector<std::vector<std::string>> cells(rows.size());
    TempFolder kept;  // the shots, until the sheet is made
    for (const Language& lang : kLanguages) {
        for (size_t r = 0; r < rows.size(); ++r) {
            TempFolder folder;
            std::unique_ptr<Driver> d = driverIn(folder, lang);
            rows[r]->open(*d);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            const nlohmann::json shot =
                ok(*d, std::string("screenshot sheet_") + rows[r]->name + ".png");
            const std::string cell = kept.path() + lang.code + "_" + rows[r]->name + ".png";
            fs::copy_file(shot["file"].get<std::string>(), cell);
            cells[r].push_back(cell);
        }
    }
    const fs::path sheet = pictures() / "texts_contact_sheet.png";
    EXPECT_TRUE(texts_test::writeContactSheet(cells, 0.25f, sheet.string()));
}

}  // namespace
}  // namespace glimmora::testing
