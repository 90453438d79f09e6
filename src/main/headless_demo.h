// What the program does without --headless where no window can open: a short headless run
// through the splash. Pictures of it go to the writable folder (their paths on standard
// error); the scene it ends on is printed on standard output.
#pragma once

#include "main/driver/driver_options.h"

namespace glimmora {

// Launches, waits 1 s, saves "demo-splash.png", taps the splash's play button, waits 1 s,
// saves "demo-after-play.png" and prints the running scene's class. 0 on success.
int runHeadlessDemo(const DriverOptions& options);

}  // namespace glimmora
