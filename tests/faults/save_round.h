// A round of the game's saves, played in a child process by a driver made before the round:
// the launch, the level map's coin rewrite, a progress save (coins, stars and the unlocked
// level in one frame), a language pick, the main screen's shared screenshot, Java callbacks in
// and out of the background, and a driver screenshot.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "main/driver/driver.h"

namespace faults {

// The child's driver (one per child process).
extern std::unique_ptr<glimmora::Driver> childDriver;

// Options for a driver on the writable folder that waits for `launch`.
glimmora::DriverOptions optionsFor(const std::string& folder);

// Runs a command; a refusal ends the child (status 5), except a screenshot refused because its
// file could not be written while refusedWritesExpected is set.
nlohmann::json ok(glimmora::Driver& driver, const std::string& line);
extern bool refusedWritesExpected;

// Plays the round on childDriver, writing each step's name and a line break to report after it.
void playSaveRound(int report);

}  // namespace faults
