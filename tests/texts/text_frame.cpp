/*
 * Walks a scene for its shown labels, finds the picture each one is written on, and judges from a
 * saved screenshot how clearly the label reads. placedTexts gathers the labels and their boxes
 * from the node tree; measureContrast then takes one of them with a loaded Frame and compares the
 * glyph pixels with their surroundings. Node boxes and frame pixels are used in the same units,
 * one pixel to a world unit, with y growing upwards. The results point into the live scene, so the
 * scene has to outlive them.
 */
#include "texts/text_frame.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/menu.h"
#include "platform/core/sprite.h"

namespace texts_test {

namespace {

// A node's bounding box is in its parent's space, so the parent's transform takes it to world
// units; a node without a parent is already there.
eng::Rect worldBox(const eng::Node& n) {
    const eng::Rect box = n.getBoundingBox();
    return n.getParent() ? n.getParent()->nodeToWorldTransform().applyToRect(box) : box;
}

bool isPicture(const eng::Node& n) {
    return eng::nodeCast<eng::Sprite>(&n) || eng::nodeCast<eng::MenuItemImage>(&n);
}

bool within(const eng::Node& n, const eng::Node& root) {
    for (const eng::Node* p = &n; p; p = p->getParent())
        if (p == &root) return true;
    return false;
}

// Sum of the three channel differences, from 0 to 765; alpha plays no part.
int distance(SDL_Color a, eng::Color3B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Undoes the sRGB curve. Values up to 10 (10 / 255 = 0.0392) take the straight piece, 11 and above
// the power.
double channel(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Takes its own copy, since nth_element reorders it. With an even count the upper middle value is
// the result: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

double luminance(SDL_Color c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

std::vector<PlacedText> placedTexts(const eng::Node& scene, const eng::Node& root) {
    std::vector<PlacedText> out;
    std::vector<const eng::Node*> drawnBefore;  // shown pictures, in drawing order
    std::function<void(const eng::Node&)> visit = [&](const eng::Node& n) {
        // A hidden node hides its whole subtree, so its children are not visited.
        if (!n.isVisible()) return;
        // Opacity is the node's own: a see-through figure still carries what is drawn on it.
        const bool drawn = n.getOpacity() > 0;
        if (const eng::Label* label = drawn ? eng::nodeCast<eng::Label>(&n) : nullptr) {
            const eng::Rect box = worldBox(n);
            // A popup scaled to nothing until it opens shows nothing yet.
            if (within(n, root) && !label->getString().empty() && box.size.width >= 1 &&
                box.size.height >= 1) {
                PlacedText t{label, label->getString(), box, {}, {}};
                const eng::Vec2 c{t.box.midX(), t.box.midY()};
                float best = 0;
                for (const eng::Node* p : drawnBefore) {
                    const eng::Rect r = worldBox(*p);
                    const float area = r.size.width * r.size.height;
                    // The smallest box wins, so a button on a panel is chosen over the panel; best
                    // == 0 means that nothing has been chosen yet.
                    if (r.containsPoint(c) && (best == 0 || area < best)) {
                        best = area;
                        t.place = r;
                        const eng::Sprite* s = eng::nodeCast<eng::Sprite>(p);
                        t.placeName = s ? s->textureName() : "a button";
                    }
                }
                out.push_back(t);
            }
        } else if (drawn && isPicture(n) && within(n, root)) {
            drawnBefore.push_back(&n);
        }
        for (const eng::NodePtr& child : n.getChildren()) visit(*child);
    };
    visit(scene);
    return out;
}

bool inside(const eng::Rect& box, const eng::Rect& outer, float margin) {
    return box.minX() >= outer.minX() + margin && box.maxX() <= outer.maxX() - margin &&
           box.minY() >= outer.minY() + margin && box.maxY() <= outer.maxY() - margin;
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    // Both directions must share more than half a unit, so boxes that merely touch, or overlap by
    // a rounding error, count as apart.
    return w > 0.5f && h > 0.5f;
}

bool Frame::load(const std::string& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return false;
    surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    return true;
}

SDL_Color Frame::at(int x, int y) const {
    // The surface's rows run from the top and world y from the bottom: in a frame 100 high, y = 0
    // is row 99.
    const int row = height - 1 - y;
    if (x < 0 || x >= width || row < 0 || row >= height) return {0, 0, 0, 0};
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + row * surface->pitch + x * 4;
    const uint32_t v = *reinterpret_cast<const uint32_t*>(p);
    return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
}

Contrast measureContrast(const Frame& frame, const PlacedText& t) {
    const eng::Color3B fill = t.label->getColor();
    // Below 36 counts as the label's colour: for a white label (245, 245, 245) is 30 away and
    // passes, (240, 240, 240) is 45 away and does not.
    auto isFill = [&](int x, int y) { return distance(frame.at(x, y), fill) < 36; };
    std::vector<double> fills, around;
    const int x0 = int(std::floor(t.box.minX())), x1 = int(std::ceil(t.box.maxX()));
    const int y0 = int(std::floor(t.box.minY())), y1 = int(std::ceil(t.box.maxY()));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (!isFill(x, y)) continue;
            fills.push_back(luminance(frame.at(x, y)));
            // Two steps out: past the anti-aliased rim, on the edge where there is one.
            for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
                const SDL_Color c = frame.at(x + dx, y + dy);
                if (distance(c, fill) > 120) around.push_back(luminance(c));
            }
        }
    }
    Contrast out;
    out.glyphPixels = int(fills.size());
    out.fillLuminance = median(fills);
    out.aroundLuminance = median(around);
    const double hi = std::max(out.fillLuminance, out.aroundLuminance);
    const double lo = std::min(out.fillLuminance, out.aroundLuminance);
    // Without surroundings the median would be 0, which reads as black, so the ratio is set to 0
    // instead. Otherwise luminances 1.0 and 0.18 give 1.05 / 0.23 = 4.57.
    out.ratio = around.empty() ? 0 : (hi + 0.05) / (lo + 0.05);
    return out;
}

}  // namespace texts_test
