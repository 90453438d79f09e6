// Text labels: text, font alias, size and colour; content size is the rendered text's extent
// as the engine's text measurer reports it.
#pragma once

#include <string>

#include "platform/core/node.h"

namespace eng {

// Measures text; the SDL_ttf back-end gives real extents, the fallback an estimate.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    virtual Size measure(const std::string& text, const std::string& font, float size) = 0;
};

class Label : public Node {
  public:
    static constexpr NodeKind kKind = NodeKind::Label;
    Label();
    static std::shared_ptr<Label> create(const std::string& text, const std::string& font,
                                         float fontSize);
    const char* className() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return font_; }
    float getFontSize() const { return fontSize_; }
    void setFontSize(float size);

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // Back-end cache of the rendered text (owned by the renderer).
    std::shared_ptr<void> renderCache;
    std::string renderCacheKey;

  private:
    void remeasure();
    std::string text_, font_;
    float fontSize_ = 12.f;
};
using LabelPtr = std::shared_ptr<Label>;

}  // namespace eng
