// The Java side's four callbacks into the game. They run on the frame thread (the JNI layer
// posts them there), so they touch the scene and the store directly.
#include "bridge/java_callbacks.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <system_error>

#include "app/banner_squeeze.h"
#include "app/saved_keys.h"
#include "platform/engine.h"

namespace glimmora {

namespace {

// A whole number, surrounding blanks allowed; anything else is refused.
bool parseWholeNumber(std::string_view text, int& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// A banner report is the height left to the scene, in percent of the window.
constexpr int kMinBannerReport = 0;
constexpr int kMaxBannerReport = 100;

}  // namespace

void ScaleMyView(const std::string& text) {
    int reported = 0;
    if (!parseWholeNumber(text, reported) || reported < kMinBannerReport ||
        reported > kMaxBannerReport) {
        // Squeezing by a bad report would shrink the scene to nothing or flip it.
        eng::Engine::current().platform().log("ScaleMyView: ignored banner report \"%s\"",
                                              text.c_str());
        return;
    }
    squeezeForBanner(reported);
}

void isAdColonyAdAvailable() {
    eng::Engine::current().platform().messageBox("AdColony ad Available", "AdColony ad Available");
    save(kIsAdColonyAdAvailable, true);
}

void AdColonyVideoShown() {
    eng::Engine::current().platform().messageBox("AdColony Video Compelte",
                                                 "AdColony Video Compelte");
    save(kIsAdColonyAdAvailable, false);
}

void saveShareCallback() {}

}  // namespace glimmora
