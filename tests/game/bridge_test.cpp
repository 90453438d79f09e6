// The calls into the Java side (class, method, signature, argument) and its callbacks.
#include <functional>

#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "bridge/java_callbacks.h"
#include "game/game_harness.h"

namespace glimmora::test {
namespace {

using Bridge = GameHarness;

// Checks both directions of the bridge. For outgoing calls, a table pairs each C++ function with
// the Java class, method, signature and argument that the engine's event log must show after it.
// For incoming callbacks, the tests call the functions directly and look at message boxes, stored
// flags and the running scene. The outgoing calls need just a started engine, while the callbacks
// run in a launched game.
struct CallCase {
    const char* name;
    std::function<void()> call;
    const char* cls;
    const char* method;
    const char* signature;
    // No value means the Java method takes no argument, which differs from passing an empty
    // string.
    std::optional<std::string> arg;
};

constexpr const char* kMain = "org/glimmora/salon/MainActivity";
// JNI notation: one String parameter, void result. "()V" in the table takes nothing.
constexpr const char* kString = "(Ljava/lang/String;)V";

TEST_F(Bridge, EveryCallReachesItsJavaMethod) {
    startEngine();
    const CallCase cases[] = {
        {"language", [] { demoClass::My_LanguageCodeIs(29); }, kMain, "call_multilang", kString,
         "29"},
        {"show more", [] { demoClass::TesselPromotion_ShowMoreButton(); }, kMain, "showMore", "()V",
         std::nullopt},
        {"hide more", [] { demoClass::TesselPromotion_HideMoreButton(); }, kMain, "hideMore", "()V",
         std::nullopt},
        {"home true", [] { demoClass::TesselPromotion_ShowHomeScreenPopup(true); }, kMain,
         "mainScreenTrue", "()V", std::nullopt},
        {"home false", [] { demoClass::TesselPromotion_ShowHomeScreenPopup(false); }, kMain,
         "mainScreenFalse", "()V", std::nullopt},
        {"interstitial", [] { demoClass::ShowFullScreenAd(); }, "org/glimmora/salon/ActivityBase",
         "showInterstitialAd", "()V", std::nullopt},
        {"share", [] { demoClass::Open_Share_Sheet(); }, "org/glimmora/salon/JniBridge",
         "SaveImageAndroidJNI", kString, "Image_Save.png"},
        {"exit", [] { demoClass::ExitFlow(); }, kMain, "getInstance", "()V", std::nullopt},
        {"tracker", [] { GoogleAnalytics::setTrackerWithTrackingId("UA-12345678-9"); },
         "org/glimmora/salon/Analytics", "setTrackerWithTrackingId", kString, "UA-12345678-9"},
        {"screen", [] { GoogleAnalytics::sendScreen("Glimmora_Hall"); },
         "org/glimmora/salon/Analytics", "sendScreen", kString, "Glimmora_Hall"},
    };
    for (const CallCase& c : cases) {
        // Drops what the start and the previous case logged, so a size of one proves that this
        // call reached Java exactly once.
        events().clear();
        c.call();
        ASSERT_EQ(events().java.size(), 1u) << c.name;
        const eng::JavaCallEvent& e = events().java[0];
        EXPECT_EQ(e.cls, c.cls) << c.name;
        EXPECT_EQ(e.method, c.method) << c.name;
        EXPECT_EQ(e.signature, c.signature) << c.name;
        // Numbers travel as text: the language code 29 must arrive as "29".
        EXPECT_EQ(e.arg, c.arg) << c.name;
    }
}

struct CallbackCase {
    const char* name;
    void (*callback)();
    const char* text;  // message box text and title
    bool stored;       // "isAdColonyAdAvailable"
};

class AdCallback : public GameHarness, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(AdCallback, ShowsItsMessageAndStoresTheFlag) {
    const CallbackCase c = GetParam();
    launch();
    // Starts from the opposite value, so a callback that stores nothing fails the test.
    store().setBoolForKey("isAdColonyAdAvailable", !c.stored);
    c.callback();
    ASSERT_EQ(events().boxes.size(), 1u);
    EXPECT_EQ(events().boxes[0].text, c.text);
    EXPECT_EQ(events().boxes[0].title, c.text);
    store().reload();  // flushed
    // Checked apart from the value, so that the expected false of the "Shown" case can't come from
    // an absent key.
    EXPECT_TRUE(store().hasKey("isAdColonyAdAvailable"));
    EXPECT_EQ(store().getBoolForKey("isAdColonyAdAvailable"), c.stored);
}

// The lambda turns the name field into the test's suffix, so names must hold only characters that
// are valid in a test name, without spaces, and be unique.
INSTANTIATE_TEST_SUITE_P(Callbacks, AdCallback,
                         ::testing::Values(CallbackCase{"Available", &isAdColonyAdAvailable,
                                                        "AdColony ad Available", true},
                                           CallbackCase{"Shown", &AdColonyVideoShown,
                                                        "AdColony Video Compelte", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, ShareCallbackChangesNothing) {
    launch();
    // A copy, not a reference: it has to keep the values from before the callback for the
    // comparison below.
    const auto keys = store().values();
    const size_t javaCalls = events().java.size();
    // Only the address is compared, to show that the same scene object is still running.
    const eng::Scene* scene = director().getRunningScene();
    saveShareCallback();
    runFrames(1);
    EXPECT_EQ(store().values(), keys);
    EXPECT_EQ(events().java.size(), javaCalls);
    EXPECT_TRUE(events().boxes.empty());
    EXPECT_EQ(director().getRunningScene(), scene);
}

}  // namespace
}  // namespace glimmora::test
