// What the program does without --headless where no window can open: a short headless run
// through the splash, reported on standard output.
#pragma once

#include "main/driver/driver_options.h"

namespace glimmora {

// Launches, waits 1 s, taps the splash's play button, waits 1 s and prints the running
// scene's class. 0 on success.
int runHeadlessDemo(const DriverOptions& options);

}  // namespace glimmora
