// The program's autoplay: the game plays a range of levels by itself, headless or in the
// window, in a fresh folder of its own unless one is given, with its progress on standard
// output and a summary at the end (where its pictures are, how to play more).
#pragma once

#include "main/autoplay/autoplay.h"
#include "main/driver/command_line.h"

namespace eng {
class SettingsStore;
}

namespace glimmora {

// Headless, on the frame clock as fast as it goes. 0 when every level was won; 1 when a level
// was lost or the play got stuck; 2 when it could not start.
int runHeadlessAutoplay(const CommandLine& cl);

// The writable folder of an autoplay: the one given, else a new one under the temporary
// folder. Empty (with a line on standard error) when none can be made.
std::string autoplayFolder(const DriverOptions& options);

// A run that starts further on finds the levels before it open, as if played: raises the
// stored "EnableLevel" to `first` when it is lower.
void openLevelsBefore(eng::SettingsStore& store, int first);

// The options the program's autoplays share: the levels, pictures in the folder's
// "pictures/", progress lines on standard output.
autoplay::AutoplayOptions autoplayOptions(const CommandLine& cl, const std::string& folder,
                                          autoplay::Snapshot snapshot);

// The summary on standard output; the status as runHeadlessAutoplay gives it.
int reportAutoplay(const autoplay::AutoplayResult& result, const CommandLine& cl,
                   const std::string& folder, double gameSeconds, double cpuSeconds);

}  // namespace glimmora
