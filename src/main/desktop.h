// The windowed game: a desktop window on SDL, started through the same native entry points a
// phone uses, on the fixed 60 Hz frame clock.
#pragma once

#include "main/driver/command_line.h"

namespace glimmora {

// Plays in a window until it is closed or the game leaves through its exit flow. 0 on a normal
// end; kNoDisplay when there is no display to open a window on, kNoWindow when the display
// refused one (either way the caller falls back to the headless demo); kDataFolderBusy when
// another copy plays on the data folder (the window said so until it was closed).
int runDesktop(const CommandLine& cl, bool deviceLanguageGiven);
inline constexpr int kDataFolderBusy = 2;
inline constexpr int kNoWindow = 3;
inline constexpr int kNoDisplay = 4;

}  // namespace glimmora
