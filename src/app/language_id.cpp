// The device language codes in id order; saved language choices and the text table's columns
// depend on this order, so it never changes.
#include "app/language_id.h"

#include "app/game_state.h"
#include "app/saved_keys.h"
#include "platform/engine.h"

namespace glimmora {

namespace {

// Maps device language codes to ids and back through one table, where a code's index is its id.
// The forward lookup searches the table and the reverse one indexes it after a range check.
// chosenLanguageID picks an id from the store or the device, and useLanguage puts an id into
// effect for text and voice.
constexpr std::string_view kLanguageCodes[] = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh",
};
// Catches an added or dropped code, but not two codes that swapped places.
static_assert(std::size(kLanguageCodes) == 55);

}  // namespace

int languageIdForCode(std::string_view code) {
    for (size_t i = 0; i < std::size(kLanguageCodes); ++i)
        if (kLanguageCodes[i] == code) return static_cast<int>(i);
    return kEnglishLanguageId;
}

std::string_view languageCodeForId(int id) {
    if (id < 0 || id >= static_cast<int>(std::size(kLanguageCodes))) return {};
    return kLanguageCodes[static_cast<size_t>(id)];
}

void useLanguage(int id) {
    LanguageID = id;
    eng::Engine::current().audio().setLanguageFolder(std::string(languageCodeForId(id)));
}

int getCurrentLanguageID() {
    return languageIdForCode(eng::Engine::current().platform().getCurrentLanguageCode());
}

int chosenLanguageID() {
    // The flag decides, not the saved id: a missing id reads as 0, which is the valid id of "ad".
    if (!load(kIsLocalAppLanguage)) return getCurrentLanguageID();
    const int picked = load(kMyMultiLanguageID);
    const bool known = picked >= 0 && picked < static_cast<int>(std::size(kLanguageCodes));
    return known ? picked : kEnglishLanguageId;
}

}  // namespace glimmora
