// Label extents from the same fonts and the same layout the renderer draws with (SDL_ttf),
// for window and headless runs alike.
#pragma once

#include <memory>

#include "platform/core/label.h"
#include "platform/render/sdl/font_library.h"

namespace eng::sdl {

class TtfTextMeasurer final : public TextMeasurer {
  public:
    TtfTextMeasurer() : fonts_(FontLibrary::shared()) {}
    // Width of the widest line by height of the lines, in design units (1 unit = 1 pixel at the
    // font's size). Without any font on the system, an estimate of the same shape.
    Size measure(const std::string& text, const std::string& font, float size) override;

  private:
    std::shared_ptr<FontLibrary> fonts_;
};

std::unique_ptr<TextMeasurer> makeTextMeasurer();

}  // namespace eng::sdl
