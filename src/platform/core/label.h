// Text labels: text, font alias, size and colour; content size is the rendered text's extent
// as the engine's text measurer reports it. A label can be kept inside a box (the font shrinks,
// and the text breaks into lines where the box has the height) and drawn with an outline.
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
    // The text as drawn: the string, with the line breaks that the fit box added.
    const std::string& getShownString() const { return shown_; }
    const std::string& getFontName() const { return font_; }
    // The size drawn: the one asked for, or less where the fit box made it smaller.
    float getFontSize() const { return fontSize_; }
    float getRequestedFontSize() const { return requestedSize_; }
    void setFontSize(float size);

    // Keeps the label's content inside box (its own units; zero: no box). With wrap, the text
    // breaks into lines at spaces (and between Chinese and Japanese characters) before it
    // shrinks; the font shrinks until it fits, down to kMinFontSize.
    void setFitBox(Size box, bool wrap = false);
    Size getFitBox() const { return fitBox_; }
    bool wrapsInBox() const { return wrap_; }
    static constexpr float kMinFontSize = 8.f;

    // An edge of `width` units around every glyph, drawn beneath the fill; width 0: none.
    // The content size grows by the edge on every side.
    void setOutline(Color3B colour, float width);
    Color3B getOutlineColor() const { return outlineColour_; }
    float getOutlineWidth() const { return outlineWidth_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // Back-end cache of the rendered text (owned by the renderer).
    std::shared_ptr<void> renderCache;
    std::string renderCacheKey;

  private:
    void remeasure();
    Size measured(TextMeasurer& m, const std::string& text, float size) const;
    std::string brokenIntoLines(TextMeasurer& m, float size) const;

    std::string text_, shown_, font_;
    float fontSize_ = 12.f, requestedSize_ = 12.f;
    Size fitBox_;
    bool wrap_ = false;
    Color3B outlineColour_ = kBlack;
    float outlineWidth_ = 0.f;
};
using LabelPtr = std::shared_ptr<Label>;

}  // namespace eng
