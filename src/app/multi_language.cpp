// The text table is read from its asset on every lookup and dropped afterwards: lookups only
// happen while a popup is being built, a handful at a time.
#include "app/multi_language.h"

#include "app/game_state.h"
#include "app/language_id.h"
#include "platform/data/plist.h"
#include "platform/engine.h"

namespace glimmora {

namespace {

constexpr const char* kTextTable = "MultiLanguage.plist";

const std::string* textAt(const eng::PlistValue& texts, int id) {
    const eng::PlistValue* entry = texts.at(static_cast<size_t>(id));
    return (entry != nullptr && entry->isString()) ? &entry->asString() : nullptr;
}

}  // namespace

std::string TesselMultiLanguageString(const std::string& key) {
    // The same rule as the launch, so a language picked meanwhile shows at once.
    useLanguage(chosenLanguageID());

    eng::Engine& engine = eng::Engine::current();
    std::string error;
    const auto table = eng::plist::parseFile(engine.assetPath(kTextTable), &error);
    if (!table) {
        engine.platform().log("text table unreadable (%s); showing \"%s\"", error.c_str(),
                              key.c_str());
        return key;
    }
    const eng::PlistValue* texts = table->find(key);
    if (texts == nullptr || !texts->isArray()) return key;
    if (const std::string* text = textAt(*texts, LanguageID)) return *text;
    if (const std::string* english = textAt(*texts, kEnglishLanguageId)) return *english;
    return key;
}

}  // namespace glimmora
