// Writes the text table "MultiLanguage.plist" from assets/texts.json: for every text key an
// array with one string per language id (55), the translation where one is given and the
// English text for every other id.
#pragma once

#include <string>

namespace pack {

class TextTable {
  public:
    static bool build(const std::string& sourceJson, const std::string& outPlist,
                      std::string& error);
};

}  // namespace pack
