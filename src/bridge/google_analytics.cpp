// GoogleAnalytics: static void calls on the Java side's analytics class.
#include "bridge/google_analytics.h"

#include "bridge/java_classes.h"
#include "platform/engine.h"

#ifndef GLIMMORA_TRACKER_ID
#error "GLIMMORA_TRACKER_ID must be set by the build"
#endif

namespace glimmora {

// Passes the tracker id and the screen names to the Java analytics class, each as the single
// string argument of a static void call through the current engine's bridge. trackerId() only
// returns the text fixed at build time and sends nothing itself.
const char* trackerId() {
    return GLIMMORA_TRACKER_ID;
}

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& id) {
    eng::Engine::current().java().callStaticVoid(java::kAnalytics, "setTrackerWithTrackingId",
                                                 java::kStringArg, id);
}

void GoogleAnalytics::sendScreen(const std::string& name) {
    eng::Engine::current().java().callStaticVoid(java::kAnalytics, "sendScreen", java::kStringArg,
                                                 name);
}

}  // namespace glimmora
