// The table of the game's globals by name, in the order the game state declares them, for
// tools and for putting every global back to its start value between runs in one process.
#include "app/globals_registry.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/game_state.h"
#include "platform/data/number_text.h"

namespace glimmora {

namespace {

// A pointer to a global of one of the registry's kinds. Layer references are reached through
// two small functions so the table needs no knowledge of the layer classes.
struct LayerAccess {
    const eng::Node* (*node)();
    void (*reset)();
};
using GlobalRef = std::variant<int*, bool*, float*, eng::Size*, LayerAccess>;

struct Entry {
    const char* name;
    GlobalRef ref;
};

template <auto& Ref>
constexpr LayerAccess layer() {
    return {[]() { return Ref.node(); }, []() { Ref.reset(); }};
}

const Entry kGlobals[] = {
    {"My_ScreenSize", &My_ScreenSize},
    {"I5_Width", &I5_Width},
    {"I5_Height", &I5_Height},
    {"LanguageID", &LanguageID},
    {"CountCoincollect", &CountCoincollect},
    {"EnableLevel", &EnableLevel},
    {"SelectedLevel", &SelectedLevel},
    {"SelectedCharacter", &SelectedCharacter},
    {"WhichSpaLevel", &WhichSpaLevel},
    {"whichLevel", &whichLevel},
    {"which_charecter", &which_charecter},
    {"eye_ball", &eye_ball},
    {"eye_back", &eye_back},
    {"eye_brow", &eye_brow},
    {"Eye_Blinks", &Eye_Blinks},
    {"eye_lash", &eye_lash},
    {"Char_Ear", &Char_Ear},
    {"IsSkipBtnTrue", &IsSkipBtnTrue},
    {"sfx", &sfx},
    {"music", &music},
    {"ScalePixels", &ScalePixels},
    {"isMainScreen", &isMainScreen},
    {"isMultiLanguagePopupOpen", &isMultiLanguagePopupOpen},
    {"play_particle", layer<play_particle>()},
    {"MultiLanguage", layer<MultiLanguage>()},
    {"MultiLanguage_level", layer<MultiLanguage_level>()},
    {"tool_particle", layer<tool_particle>()},
    {"setting_pimple", layer<setting_pimple>()},
    {"mixer_tool_particle", layer<mixer_tool_particle>()},
    {"mixer_setting", layer<mixer_setting>()},
    {"setting_spa", layer<setting_spa>()},
};

// The values the globals hold before any code runs (they are constant-initialised, so this
// copy, made during start-up, sees exactly the definitions' values).
using Plain = std::variant<int, bool, float, eng::Size, std::monostate>;
std::vector<Plain> captureInitialValues() {
    std::vector<Plain> values;
    for (const Entry& e : kGlobals) {
        std::visit(
            [&](auto ref) {
                if constexpr (std::is_same_v<decltype(ref), LayerAccess>)
                    values.emplace_back(std::monostate{});
                else
                    values.emplace_back(*ref);
            },
            e.ref);
    }
    return values;
}
const std::vector<Plain> kInitialValues = captureInitialValues();

bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

bool parseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

bool parseFloat(const std::string& text, float& out) {
    const std::optional<float> v = eng::parseFloat(text);
    if (!v || !std::isfinite(*v)) return false;
    out = *v;
    return true;
}

}  // namespace

void forEachGlobal(const std::function<void(const std::string& name, GlobalValue v)>& fn) {
    for (const Entry& e : kGlobals) {
        std::visit(
            [&](auto ref) {
                using R = decltype(ref);
                if constexpr (std::is_same_v<R, LayerAccess>)
                    fn(e.name, GlobalValue(ref.node()));
                else if constexpr (std::is_same_v<R, eng::Size*>)
                    fn(e.name, GlobalValue(SizeValue{ref->width, ref->height}));
                else
                    fn(e.name, GlobalValue(*ref));
            },
            e.ref);
    }
}

bool setGlobalByName(const std::string& name, const std::string& value) {
    for (const Entry& e : kGlobals) {
        if (name != e.name) continue;
        if (auto* p = std::get_if<int*>(&e.ref)) {
            int v;
            return parseInt(value, v) && (**p = v, true);
        }
        if (auto* p = std::get_if<bool*>(&e.ref)) {
            bool v;
            return parseBool(value, v) && (**p = v, true);
        }
        if (auto* p = std::get_if<float*>(&e.ref)) {
            float v;
            return parseFloat(value, v) && (**p = v, true);
        }
        return false;  // sizes and layer references are not set from text
    }
    return false;
}

void resetGlobals() {
    for (size_t i = 0; i < std::size(kGlobals); ++i) {
        std::visit(
            [&](auto ref) {
                using R = decltype(ref);
                if constexpr (std::is_same_v<R, LayerAccess>)
                    ref.reset();
                else
                    *ref = std::get<std::remove_pointer_t<R>>(kInitialValues[i]);
            },
            kGlobals[i].ref);
    }
}

}  // namespace glimmora
