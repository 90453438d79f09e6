// Analytics on the app's Java side: the tracker id at launch, then one screen name per scene.
#pragma once

#include <string>

namespace glimmora {

class GoogleAnalytics {
  public:
    static void setTrackerWithTrackingId(const std::string& id);
    static void sendScreen(const std::string& name);
};

// The build's tracker id ("UA-" 8 digits "-" 1 digit).
const char* trackerId();

}  // namespace glimmora
