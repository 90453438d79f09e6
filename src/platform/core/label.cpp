// Labels keep their content size equal to the measured extent of their text.
#include "platform/core/label.h"

#include "platform/engine.h"
#include "platform/render/renderer.h"

namespace eng {

Label::Label() {
    addKind(kKind);
    anchor_ = {0.5f, 0.5f};
}

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& font,
                                     float fontSize) {
    auto l = std::make_shared<Label>();
    l->text_ = text;
    l->font_ = font;
    l->fontSize_ = fontSize;
    l->remeasure();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    remeasure();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    remeasure();
}

void Label::remeasure() {
    if (Engine* e = Engine::currentOrNull())
        setContentSize(e->text().measure(text_, font_, fontSize_));
}

// Text pixels come from the renderer back-end's own text path (cached in renderCache).
void Label::draw(Renderer& renderer, const AffineTransform& toWorld) {
    DrawParams p;
    p.toWorld = toWorld;
    p.opacity = getOpacity();
    p.tint = getColor();
    renderer.drawLabel(*this, p);
}

}  // namespace eng
