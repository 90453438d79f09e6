// Desktop stand-ins for the Java side's activities.
#include "bridge/desktop_java.h"

#include <string>

#include "platform/java/record/recording_java.h"
#include "platform/services/platform.h"

namespace glimmora {

// Registers one handler per Java method name, so that these calls have a visible effect on a
// desktop. The handlers keep a raw pointer to platform and their own copy of onExit, so platform
// must outlive them.
void installDesktopJava(eng::RecordingJava& java, eng::Platform& platform,
                        std::function<void()> onExit) {
    eng::Platform* log = &platform;
    java.setHandler("getInstance", [log, onExit](const std::optional<std::string>&) {
        log->logLine("desktop: exit flow, closing the game");
        if (onExit) onExit();
    });
    // Path and file name are joined without a separator; a call without an argument logs the path
    // alone.
    java.setHandler("SaveImageAndroidJNI", [log](const std::optional<std::string>& file) {
        log->log("desktop: share sheet for %s%s", log->getWritablePath().c_str(),
                 file ? file->c_str() : "");
    });
    // Ads and cross-promotion have no desktop counterpart: say so and go on.
    for (const char* method :
         {"showInterstitialAd", "showMore", "hideMore", "mainScreenTrue", "mainScreenFalse"}) {
        // Capturing the bare pointer works because method points to a string literal, which lives
        // as long as the program.
        java.setHandler(method, [log, method](const std::optional<std::string>&) {
            log->log("desktop: %s (no ads or cross-promotion on the desktop)", method);
        });
    }
}

}  // namespace glimmora
