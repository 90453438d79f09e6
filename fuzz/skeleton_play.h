// A skeleton's two files as the game loads and plays them: the atlas and the skeleton JSON
// parsed, then loaded from the scratch folder into a skeleton node that plays each of its
// animations (skins and setup pose included), moved, boxed and drawn for a second of game time.
#pragma once

#include <string>

namespace fuzz {

void playSkeleton(const std::string& json, const std::string& atlas);

// The same skeleton drawn for real (draw_check.h): scaled and turned under a parent, each of a
// few animations drawn now and then through the software renderer.
void drawSkeleton(const std::string& json, const std::string& atlas);

// Every ".atlas" of the built pack and of the atlas seeds, one after the other: an atlas with
// the regions any seed skeleton names.
const std::string& knownAtlases();

}  // namespace fuzz
