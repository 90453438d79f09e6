// Labels keep their content size equal to the measured extent of their text (and outline);
// with a fit box, the text is broken into lines and the font shrunk until it fits.
#include "platform/core/label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/render/renderer.h"

namespace eng {

namespace {

// The code point that starts at s[i] (UTF-8), and how many bytes it takes.
char32_t codePointAt(const std::string& s, size_t i, size_t& length) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + length > s.size()) length = 1;
    if (length == 1) return c;
    char32_t cp = c & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

// Chinese and Japanese run their words together: a line may break before any of these
// characters (Korean, like the other scripts of the game, breaks at spaces).
bool breaksAnywhere(char32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) ||  // kana
           (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF);
}

// Punctuation that never starts a line ("。", "！", "、", ...).
bool closesLine(char32_t cp) {
    return (cp >= 0x3001 && cp <= 0x3002) || cp == 0xFF01 || cp == 0xFF0C || cp == 0xFF1F ||
           cp == 0xFF09 || cp == 0x30FC || cp == '!' || cp == '?' || cp == ':' || cp == ',' ||
           cp == '.';
}

struct Piece {
    std::string text;
    bool spaceBefore;  // joined to the previous piece by a space
};

// The text's pieces that a line break may separate; hard line breaks stay as pieces "\n".
std::vector<Piece> piecesOf(const std::string& text) {
    std::vector<Piece> out;
    bool space = false;    // a space since the last character
    bool lastCjk = false;  // the last character lets a line break after it
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        const char32_t cp = codePointAt(text, i, len);
        const std::string ch = text.substr(i, len);
        i += len;
        if (cp == ' ') {
            space = true;
            continue;
        }
        if (cp == '\n') {
            out.push_back({"\n", false});
            space = lastCjk = false;
            continue;
        }
        const bool cjk = breaksAnywhere(cp);
        const bool fresh = out.empty() || space || out.back().text == "\n" ||
                           ((cjk || lastCjk) && !closesLine(cp));
        if (fresh) {
            out.push_back({ch, space});
        } else {
            out.back().text += ch;
        }
        space = false;
        lastCjk = cjk;
    }
    return out;
}

}  // namespace

Label::Label() {
    addKind(kKind);
    anchor_ = {0.5f, 0.5f};
}

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& font,
                                     float fontSize) {
    auto l = std::make_shared<Label>();
    l->text_ = text;
    l->font_ = font;
    l->fontSize_ = l->requestedSize_ = fontSize;
    l->remeasure();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    remeasure();
}

void Label::setFontSize(float size) {
    requestedSize_ = size;
    remeasure();
}

void Label::setFitBox(Size box, bool wrap) {
    fitBox_ = box;
    wrap_ = wrap;
    remeasure();
}

void Label::setOutline(Color3B colour, float width) {
    outlineColour_ = colour;
    outlineWidth_ = std::max(0.f, width);
    remeasure();
}

Size Label::measured(TextMeasurer& m, const std::string& text, float size) const {
    const Size s = m.measure(text, font_, size);
    if (text.empty()) return s;
    return {s.width + 2 * outlineWidth_, s.height + 2 * outlineWidth_};
}

std::string Label::brokenIntoLines(TextMeasurer& m, float size) const {
    std::string out, line;
    for (const Piece& p : piecesOf(text_)) {
        if (p.text == "\n") {
            out += line + "\n";
            line.clear();
            continue;
        }
        const std::string longer =
            line.empty() ? p.text : line + (p.spaceBefore ? " " : "") + p.text;
        if (!line.empty() && measured(m, longer, size).width > fitBox_.width) {
            out += line + "\n";
            line = p.text;
        } else {
            line = longer;
        }
    }
    return out + line;
}

void Label::remeasure() {
    shown_ = text_;
    fontSize_ = requestedSize_;
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    TextMeasurer& m = e->text();
    const bool boxed = fitBox_.width > 0.f && fitBox_.height > 0.f && !text_.empty();
    for (float size = requestedSize_;;) {
        shown_ = boxed && wrap_ ? brokenIntoLines(m, size) : text_;
        const Size s = measured(m, shown_, size);
        fontSize_ = size;
        setContentSize(s);
        if (!boxed || (s.width <= fitBox_.width && s.height <= fitBox_.height) ||
            size <= kMinFontSize)
            return;
        // Straight to about the size that fits, then a point at a time: text does not scale
        // quite in proportion (hinting, line breaks).
        const float ratio = std::min(fitBox_.width / s.width, fitBox_.height / s.height);
        const float next = std::floor(std::min(size - 1.f, size * std::max(ratio, 0.5f) + 1.f));
        size = std::max(kMinFontSize, next);
    }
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
