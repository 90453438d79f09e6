// The globals by name, as tools see and set them, and their reset between runs.
#include "app/globals_registry.h"

#include "app/game_state.h"
#include "game/game_harness.h"
#include "menus/main_screen.h"

namespace glimmora::test {
namespace {

using Globals = GameHarness;

// Turns a global of whatever type into text, so that values of different types can be compared in
// one list. Floats come out with six decimals, hence 100.000000 for ScalePixels.
std::string describe(const GlobalValue& v) {
    // One overload for each kind of value. std::visit does not compile if a kind is left out, so a
    // new kind in GlobalValue needs a line here.
    struct {
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(SizeValue s) const {
            return std::to_string(s.width) + "x" + std::to_string(s.height);
        }
        std::string operator()(const eng::Node* n) const { return n ? n->className() : "null"; }
    } visitor;
    return std::visit(visitor, v);
}

// Keeps the order in which forEachGlobal reports the entries, so comparing two snapshots checks
// names, order and number as well as values.
std::vector<std::pair<std::string, std::string>> snapshot() {
    std::vector<std::pair<std::string, std::string>> all;
    forEachGlobal(
        [&](const std::string& name, GlobalValue v) { all.emplace_back(name, describe(v)); });
    return all;
}

TEST_F(Globals, ListsEveryGlobalInOrderWithItsInitialValue) {
    // No engine is started in this test: SetUp() has just reset the globals, so these are the
    // values before a launch sets the screen size and the language.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"My_ScreenSize", "0.000000x0.000000"},
        {"I5_Width", "0"},
        {"I5_Height", "0"},
        {"LanguageID", "10"},
        {"CountCoincollect", "0"},
        {"EnableLevel", "0"},
        {"SelectedLevel", "1"},
        {"SelectedCharacter", "1"},
        {"WhichSpaLevel", "0"},
        {"whichLevel", "0"},
        {"which_charecter", "1"},
        {"eye_ball", "1"},
        {"eye_back", "1"},
        {"eye_brow", "1"},
        {"Eye_Blinks", "1"},
        {"eye_lash", "1"},
        {"Char_Ear", "1"},
        {"IsSkipBtnTrue", "0"},
        {"sfx", "1"},
        {"music", "1"},
        {"ScalePixels", "100.000000"},
        {"isMainScreen", "false"},
        {"isMultiLanguagePopupOpen", "false"},
        {"play_particle", "null"},
        {"MultiLanguage", "null"},
        {"MultiLanguage_level", "null"},
        {"tool_particle", "null"},
        {"setting_pimple", "null"},
        {"mixer_tool_particle", "null"},
        {"mixer_setting", "null"},
        {"setting_spa", "null"},
    };
    EXPECT_EQ(snapshot(), expected);
}

struct SetCase {
    const char* name;
    const char* text;
    bool accepted;
    // Null means that no global of that name may turn up at all.
    const char* after;  // the global's value afterwards
};

TEST_F(Globals, SetsIntsBoolsAndFloatsFromText) {
    // The rows build on each other. SelectedLevel becomes 7 in the first, and the refused texts
    // after it must leave that 7 in place. 99999999999 is refused because it does not fit a 32-bit
    // int.
    const SetCase cases[] = {
        {"SelectedLevel", "7", true, "7"},
        {"CountCoincollect", "-15", true, "-15"},
        {"SelectedLevel", "7.5", false, "7"},
        {"SelectedLevel", "", false, "7"},
        {"SelectedLevel", "99999999999", false, "7"},
        {"isMainScreen", "true", true, "true"},
        {"isMainScreen", "0", true, "false"},
        {"isMainScreen", "yes", false, "false"},
        {"ScalePixels", "85.5", true, "85.500000"},
        {"ScalePixels", "nan", false, "85.500000"},
        {"ScalePixels", "1e", false, "85.500000"},
        {"My_ScreenSize", "768", false, "0.000000x0.000000"},
        {"play_particle", "1", false, "null"},
        {"NoSuchGlobal", "1", false, nullptr},
    };
    for (const SetCase& c : cases) {
        EXPECT_EQ(setGlobalByName(c.name, c.text), c.accepted) << c.name << " = " << c.text;
        // Stays empty if the name is not listed, which is what the row with an unknown name
        // expects.
        std::optional<std::string> now;
        forEachGlobal([&](const std::string& name, GlobalValue v) {
            if (name == c.name) now = describe(v);
        });
        if (c.after)
            EXPECT_EQ(now, std::optional<std::string>(c.after)) << c.name << " = " << c.text;
        else
            EXPECT_EQ(now, std::nullopt);
    }
}

TEST_F(Globals, ResetRestoresInitialValues) {
    const auto initial = snapshot();
    // The launch sets globals of its own, such as the screen size, so the reset has to undo more
    // than the four assignments below.
    launch(640, 1136);
    SelectedLevel = 9;
    sfx = 0;
    ScalePixels = 85.f;
    isMultiLanguagePopupOpen = true;
    // Without this check the test would also pass if the changes had not reached the registry.
    ASSERT_NE(snapshot(), initial);
    resetGlobals();
    EXPECT_EQ(snapshot(), initial);
}

// A layer kept in a global reads as null once its scene is gone.
class PanelProbe : public SceneLayer {
  public:
    const char* className() const override { return "SettingPanel"; }
};

TEST_F(Globals, LayerReferenceFollowsTheLayersLife) {
    launch();
    auto panel = std::make_shared<PanelProbe>();
    runningLayer()->addChild(panel, 5);
    // The reference does not own the layer. It is still valid after panel.reset() because the
    // scene holds the layer as a child, and it turns null when the scene goes.
    eng::NodeRef<PanelProbe> ref;
    ref = panel;
    EXPECT_EQ(ref.get(), panel.get());
    EXPECT_EQ(ref.node(), panel.get());
    panel.reset();
    EXPECT_TRUE(static_cast<bool>(ref));
    director().replaceScene(Main_screen::scene());
    // The replacement is carried out by the main loop, so frames must run before the old scene and
    // its children are released.
    runFrames(2);
    EXPECT_FALSE(static_cast<bool>(ref));
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(ref.node(), nullptr);
}

}  // namespace
}  // namespace glimmora::test
