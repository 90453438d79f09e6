// Squeezes the scene shown vertically to leave room for the Java side's ad banner: the running
// scene, or the one that a fade or a scene change just asked for is about to show.
#pragma once

namespace glimmora {

// Tag of the scale action on the scene, so a new report replaces an animation under way.
inline constexpr int kBannerSqueezeActionTag = 0x5CA1E;
// Length of the squeeze animation (seconds).
inline constexpr float kBannerSqueezeDuration = 0.5f;

// The banner reported `reported` (a whole number): the scene's height becomes
// (reported + 1) percent of the window, about its top edge when the banner sits at the bottom.
// A report that gives the scale the scene already has changes nothing.
void squeezeForBanner(int reported);

}  // namespace glimmora
