// Localised text: the texts of "MultiLanguage.plist", one string array per text key, indexed
// by language id, read once. Every lookup also refreshes LanguageID from the device and the
// saved choice.
#pragma once

#include <string>

namespace glimmora {

// The key's text in the current language. Never fails: a language the table has no text for
// gives the English text, and a key missing from the table (or an unreadable table) gives
// the key itself.
std::string TesselMultiLanguageString(const std::string& key);

}  // namespace glimmora
