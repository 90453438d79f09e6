// Labels in the popup's languages: each script gets a face that has its letters, and Arabic and
// Devanagari are shaped (joined, composed) rather than set letter by letter.
#include "platform/render/sdl/script_fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/sdl/font_library.h"

namespace {

using eng::sdl::Script;

TEST(ScriptFonts, TellTheScriptOfAText) {
    struct Case {
        const char* text;
        Script script;
    };
    const Case cases[] = {
        {"English", Script::Latin},     {"Русский", Script::Latin},
        {"Français 3", Script::Latin},  {"", Script::Latin},
        {"العربية", Script::Arabic},    {"हिन्दी", Script::Devanagari},
        {"한국어", Script::Hangul},     {"日本語", Script::Han},
        {"中文", Script::Han},          {"続ける", Script::Kana},
        {"Level 3: 成功", Script::Han}, {"\xff\xfe broken", Script::Latin},
        {"\xe4\xb8", Script::Latin},  // a cut-off sequence is no letter
    };
    for (const Case& c : cases) EXPECT_EQ(eng::sdl::scriptOf(c.text), c.script) << c.text;
}

// Every letter of the text is in the face the library picks for it.
bool facesCover(eng::sdl::FontLibrary& fonts, const std::string& text) {
    TTF_Font* font = fonts.font("Arial", 30, text);
    if (!font) return false;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = eng::sdl::nextCodepoint(text, i);
        if (cp != ' ' && !TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

int widthOf(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

TEST(ScriptFonts, EveryPopupLanguageHasItsLetters) {
    auto fonts = eng::sdl::FontLibrary::shared();
    for (const char* name : {"中文", "Français", "Deutsch", "Español", "Русский", "한국어",
                             "日本語", "Nederlands", "العربية", "हिन्दी", "English"}) {
        EXPECT_TRUE(facesCover(*fonts, name))
            << name << ": no face with its letters (fonts-noto-core, fonts-noto-cjk)";
    }
}

// Joined Arabic letters and a Devanagari conjunct are narrower than the same letters set one
// by one in their lone forms.
TEST(ScriptFonts, ArabicAndDevanagariAreShaped) {
    auto fonts = eng::sdl::FontLibrary::shared();
    for (const std::string word : {"عربي", "हिन्दी"}) {
        TTF_Font* font = fonts->font("Arial", 40, word);
        ASSERT_NE(font, nullptr) << word;
        int alone = 0;
        for (size_t i = 0; i < word.size();) {
            const size_t start = i;
            eng::sdl::nextCodepoint(word, i);
            alone += widthOf(font, word.substr(start, i - start));
        }
        EXPECT_LT(widthOf(font, word), alone * 0.9) << word;
    }
}

TEST(ScriptFonts, LatinKeepsTheLabelFace) {
    auto fonts = eng::sdl::FontLibrary::shared();
    EXPECT_EQ(fonts->font("Arial", 30, "Success"), fonts->font("Arial", 30));
    EXPECT_NE(fonts->font("Arial", 30, "中文"), fonts->font("Arial", 30));
    EXPECT_EQ(fonts->font("GROBOLD", 30, "Level 3"), fonts->font("GROBOLD", 30));
}

}  // namespace
