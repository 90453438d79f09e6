// Where the program finds its asset pack when no --assets is given: beside itself, as the build
// leaves it, or where an install puts it relative to the program, so that a staged or moved
// install plays with its own pack.
#pragma once

#include <string>

namespace glimmora {

// The pack folder, with a trailing '/'. Empty when there is none, with `error` saying where it
// was looked for.
std::string packBesideProgram(std::string& error);

// True when `root`, as packBesideProgram gave it, is the pack an install put beside the
// program, not the one a build folder holds.
bool isInstalledPack(const std::string& root);

}  // namespace glimmora
