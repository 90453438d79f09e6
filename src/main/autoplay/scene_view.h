// What a player sees of the scene on stage, taken in one look: every picture, text, bar and
// figure with where it is drawn (world box and transform), whether it shows, its opacity and
// tint. The autoplay decides from this alone: it reads the engine's node tree, never the
// game's scene classes. A look is valid until the next frame runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace eng {
class Director;
class Node;
}  // namespace eng

namespace glimmora::autoplay {

enum class SeenKind { Other, Picture, Button, Bar, Text, Figure };

struct Seen {
    SeenKind kind = SeenKind::Other;
    // The image file (pictures, buttons, bars), the skeleton file (figures); empty otherwise.
    std::string_view picture;
    std::string_view text;         // labels
    int parent = -1;               // index in the look; -1 for the scene
    int order = 0;                 // drawing order: later is drawn over earlier
    int z = 0;                     // among its siblings
    eng::Vec2 pos;                 // in its parent's space
    eng::AffineTransform toWorld;  // its own space -> world (design units)
    eng::Size size;                // its own (content) size
    eng::Vec2 anchorInPoints;      // its anchor in its own space
    float scaleX = 1, scaleY = 1;
    float rotation = 0;  // its own, degrees clockwise
    float percent = 0;   // bars: how full, 0..100
    uint8_t opacity = 255;
    eng::Color3B color;
    bool ownFlag = true;  // its own visible flag
    bool shown = false;   // it and every ancestor are visible

    // Its world box, the one hit tests use; worked out when first asked for (a figure's box
    // needs its pose).
    const eng::Rect& box() const;
    // Where its anchor is drawn (world).
    eng::Vec2 at() const { return toWorld.apply(anchorInPoints); }
    eng::Vec2 middle() const { return {box().midX(), box().midY()}; }
    bool is(std::string_view p) const { return picture == p; }

  private:
    friend class SceneView;
    const eng::Node* node_ = nullptr;
    eng::AffineTransform parentToWorld_;
    mutable eng::Rect box_;
    mutable bool boxKnown_ = false;
};

class SceneView {
  public:
    SceneView();

    // Looks at the scene on stage. While a fade runs nothing can be touched: the look then
    // holds nothing and fading() is true.
    void look(const eng::Director& director);

    bool fading() const { return fading_; }
    const std::vector<Seen>& all() const { return items_; }

    // Drawn where a player can see it: shown, not transparent, of some size, on the screen, and
    // not under a full-screen picture drawn after it.
    bool visible(const Seen& s) const;
    // The first visible thing showing the picture (in drawing order), or null.
    const Seen* find(std::string_view picture) const;
    bool has(std::string_view picture) const { return find(picture) != nullptr; }
    // Every visible thing showing the picture, in drawing order.
    std::vector<const Seen*> findAll(std::string_view picture) const;
    // Everything with the picture, seen or not (probes behind the background, parked things),
    // in tree order.
    std::vector<const Seen*> every(std::string_view picture) const;
    // The first child of parent (visible or not) showing the picture, or null.
    const Seen* child(const Seen& parent, std::string_view picture) const;
    // The children of parent, in tree order.
    std::vector<const Seen*> children(const Seen& parent) const;
    // The visible texts, in drawing order.
    std::vector<const Seen*> texts() const;

  private:
    void visit(const eng::Node& node, int parent, const eng::AffineTransform& parentToWorld,
               bool shown);
    int indexOf(const Seen& s) const { return int(&s - items_.data()); }

    std::vector<Seen> items_;
    eng::Rect screen_;   // the design space the look was taken in
    int backdrop_ = -1;  // order of the last full-screen opaque picture
    int drawn_ = 0;      // drawing-order counter of the look under way
    bool fading_ = false;
};

// The whole number a text shows ("120", "-5"), or nullopt when it shows anything else.
std::optional<int> numberIn(std::string_view text);

}  // namespace glimmora::autoplay
