// Exact matches on the node's class, image file name, label text, tag, shown state and layer.
#include "main/driver/node_filter.h"

#include <algorithm>

#include "main/driver/command_syntax.h"
#include "platform/core/label.h"
#include "platform/core/menu.h"
#include "platform/core/progress_timer.h"
#include "platform/core/sprite.h"

namespace glimmora {

namespace {

// Returns a borrowed pointer, to be used only while the node still holds its texture. Null means
// the node is none of these kinds or has no texture at present.
const eng::Texture* textureOf(const eng::Node& node) {
    if (auto* sprite = eng::nodeCast<eng::Sprite>(&node)) return sprite->getTexture().get();
    if (auto* image = eng::nodeCast<eng::MenuItemImage>(&node))
        return image->currentTexture().get();
    // A progress timer has its picture in an inner sprite, which may be absent.
    if (auto* bar = eng::nodeCast<eng::ProgressTimer>(&node))
        return bar->getSprite() ? bar->getSprite()->getTexture().get() : nullptr;
    return nullptr;
}

template <class T>
bool all(const std::vector<T>& wanted, const T& actual) {
    // all_of is true for an empty list, so a key that was not given lets every node pass. Two
    // different values for one key can never both equal the actual one: class=Sprite with
    // class=Label matches nothing.
    return std::all_of(wanted.begin(), wanted.end(), [&](const T& w) { return w == actual; });
}

}  // namespace

// Stops at the first refused word, but the filters read before it stay in the object, and a
// further call adds to them.
std::string NodeFilter::parse(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        // Only the first '=' splits the word, so text=a=b looks for the label "a=b". An empty key
        // is refused, while an empty value is accepted for the string filters.
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0)
            return "filters are KEY=VALUE (class, texture, text, tag, shown, layer): '" + word +
                   "'";
        const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (key == "class") {
            classes_.push_back(value);
        } else if (key == "texture") {
            textures_.push_back(value);
        } else if (key == "text") {
            texts_.push_back(value);
        } else if (key == "layer") {
            layers_.push_back(value);
        } else if (key == "tag") {
            auto tag = parseInt32(value);
            if (!tag) return "tag= needs a whole number: '" + value + "'";
            tags_.push_back(*tag);
        } else if (key == "shown") {
            auto shown = parseFlag(value);
            if (!shown) return "shown= needs true or false: '" + value + "'";
            // shown_ can hold one value only, so a contradiction is remembered apart: shown=true
            // then shown=false would otherwise act as shown=false alone. Repeating the same value
            // is harmless.
            if (shown_ && *shown_ != *shown) impossible_ = true;
            shown_ = *shown;
        } else {
            return "unknown filter '" + key + "' (class, texture, text, tag, shown, layer)";
        }
    }
    return {};
}

bool NodeFilter::matches(const eng::Node& node, const std::string& layer) const {
    if (impossible_) return false;
    if (!all(classes_, std::string(node.className()))) return false;
    // A node without a texture has no name to compare, so it fails as soon as one texture is
    // wanted; with none wanted, the lookup and its casts are skipped.
    if (!textures_.empty()) {
        const eng::Texture* t = textureOf(node);
        if (!t || !all(textures_, t->name)) return false;
    }
    if (!texts_.empty()) {
        auto* label = eng::nodeCast<eng::Label>(&node);
        if (!label || !all(texts_, label->getString())) return false;
    }
    if (!all(layers_, layer)) return false;
    if (!all(tags_, node.getTag())) return false;
    // An unset shown_ accepts both shown and hidden nodes.
    if (shown_ && node.isShown() != *shown_) return false;
    return true;
}

}  // namespace glimmora
