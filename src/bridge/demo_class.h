// Calls into the app's Java side for ads, cross-promotion, sharing, the language and the exit
// flow. Each is one static Java method call; nothing comes back.
#pragma once

namespace glimmora {

class demoClass {
  public:
    // The language id, as decimal text.
    static void My_LanguageCodeIs(int id);
    static void TesselPromotion_ShowMoreButton();
    static void TesselPromotion_HideMoreButton();
    // Tells the Java side whether the main screen is showing.
    static void TesselPromotion_ShowHomeScreenPopup(bool onMainScreen);
    static void ShowFullScreenAd();
    // Hands the main screen's screenshot "Image_Save.png" to the share sheet.
    static void Open_Share_Sheet();
    // The Java side's exit flow (back key on the splash or the main screen).
    static void ExitFlow();
};

}  // namespace glimmora
