#include "app/text_look.h"

namespace glimmora {

eng::LabelPtr boardText(const std::string& text, const std::string& font, float size, eng::Size box,
                        bool wrap, eng::Color3B colour) {
    auto label = eng::Label::create(text, font, size);
    label->setColor(colour);
    // The edge first: the box holds the text with its edge.
    label->setOutline(kTextEdge, kTextEdgeWidth);
    label->setFitBox(box, wrap);
    return label;
}

}  // namespace glimmora
