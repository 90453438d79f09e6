// How the game's texts look over its pictures: a dark plum edge around every glyph, so a white
// (or pale) text reads on any board, photo or pattern, and a box the text is kept inside (the
// font shrinks, and breaks into lines where the box has the height), so a long translation
// never spills over its plate or into the next text.
#pragma once

#include <string>

#include "platform/core/label.h"

namespace glimmora {

inline constexpr eng::Color3B kTextEdge{58, 16, 64};
inline constexpr float kTextEdgeWidth = 3.f;

// A label in the house look, fitted to box (design units of the label; zero: no box).
eng::LabelPtr boardText(const std::string& text, const std::string& font, float size,
                        eng::Size box = {}, bool wrap = false, eng::Color3B colour = eng::kWhite);

}  // namespace glimmora
