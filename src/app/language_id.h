// Language ids: the index of a language in every text array of the text table. The device
// reports a two-letter code; its id is the code's place in the game's list.
#pragma once

#include <string_view>

namespace glimmora {

inline constexpr int kEnglishLanguageId = 13;

// The id of a device language code, compared exactly (case-sensitive); English when the code
// is not in the list.
int languageIdForCode(std::string_view code);

// The id of the language the device reports now.
int getCurrentLanguageID();

// The language the game shows: the one the player picked in the language popup, else the
// device's. A saved id outside the known ids (a damaged store) reads as English.
int chosenLanguageID();

// The code of a language id ("fr" for 19); empty for an id outside the list.
std::string_view languageCodeForId(int id);

// Makes id the current language: LanguageID, and the folder the voice lines are taken from
// (the language's code; a line the folder lacks plays from the pack's own, English, file).
void useLanguage(int id);

}  // namespace glimmora
