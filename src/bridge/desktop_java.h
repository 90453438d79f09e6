// What the Java side's calls do on a desktop: the exit flow closes the game, the share sheet
// logs where the screenshot is, ads and cross-promotion log that they would show. Every call
// is still recorded by the recording back-end for tools.
#pragma once

#include <functional>

namespace eng {
class RecordingJava;
class Platform;
}  // namespace eng

namespace glimmora {

// onExit runs when the game hands over to the exit flow (null: only logged).
void installDesktopJava(eng::RecordingJava& java, eng::Platform& platform,
                        std::function<void()> onExit);

}  // namespace glimmora
