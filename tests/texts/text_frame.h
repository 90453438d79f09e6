// What a frame shows of its texts: every shown label under a node, with its box in world
// units, the picture it is written on, and the contrast of its glyphs against what is drawn
// around them, measured on the frame's pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/label.h"

namespace texts_test {

struct PlacedText {
    const eng::Label* label;
    std::string text;
    eng::Rect box;    // world units
    eng::Rect place;  // the picture it is written on (world units); empty when none
    std::string placeName;
};

// Every shown, non-empty label in the subtree of root, in drawing order, with the smallest
// picture (sprite or menu item) of that subtree drawn before it whose box holds the label's
// centre.
std::vector<PlacedText> placedTexts(const eng::Node& scene, const eng::Node& root);

// True when box lies inside outer, shrunk by margin on every side.
bool inside(const eng::Rect& box, const eng::Rect& outer, float margin);
bool overlap(const eng::Rect& a, const eng::Rect& b);

struct Frame {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    int width = 0, height = 0;
    bool load(const std::string& png);  // converted to ARGB8888
    // The pixel at a world point (y up, the window's size in world units is width x height).
    SDL_Color at(int x, int y) const;
};

struct Contrast {
    double ratio = 0;
    int glyphPixels = 0;
    double fillLuminance = 0, aroundLuminance = 0;
};
// The label's glyphs against the pixels two steps beside them (past the anti-aliased rim: the
// edge, where the text has one, else the picture beneath), from the frame: the medians of both.
Contrast measureContrast(const Frame& frame, const PlacedText& t);

// The WCAG relative luminance of an sRGB colour.
double luminance(SDL_Color c);

}  // namespace texts_test
