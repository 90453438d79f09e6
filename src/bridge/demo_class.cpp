// demoClass: each operation is one static void call on the Java side through the engine's bridge.
#include "bridge/demo_class.h"

#include <optional>
#include <string>

#include "bridge/java_classes.h"
#include "platform/engine.h"

namespace glimmora {

namespace {

// Funnels each operation into call(), which makes one static void call through the current
// engine's Java bridge. Signature and argument must agree: the default kNoArgs goes with no
// argument, and an operation that passes text must name kStringArg.
void call(const char* cls, const char* method, const char* signature = java::kNoArgs,
          std::optional<std::string> arg = std::nullopt) {
    eng::Engine::current().java().callStaticVoid(cls, method, signature, arg);
}

}  // namespace

void demoClass::My_LanguageCodeIs(int id) {
    call(java::kMainActivity, "call_multilang", java::kStringArg, std::to_string(id));
}

void demoClass::TesselPromotion_ShowMoreButton() {
    call(java::kMainActivity, "showMore");
}

void demoClass::TesselPromotion_HideMoreButton() {
    call(java::kMainActivity, "hideMore");
}

void demoClass::TesselPromotion_ShowHomeScreenPopup(bool onMainScreen) {
    // The flag chooses the method name instead of travelling as an argument, so both cases keep
    // the no-argument signature.
    call(java::kMainActivity, onMainScreen ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() {
    call(java::kActivityBase, "showInterstitialAd");
}

void demoClass::Open_Share_Sheet() {
    call(java::kJniBridge, "SaveImageAndroidJNI", java::kStringArg, "Image_Save.png");
}

void demoClass::ExitFlow() {
    // The desktop registers its exit handler under this same method name, so the two must change
    // together.
    call(java::kMainActivity, "getInstance");
}

}  // namespace glimmora
