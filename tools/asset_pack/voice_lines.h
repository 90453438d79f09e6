// The voice lines in every language, read from assets/voices.json: each line's words per
// language and each language's espeak-ng voice. The English words make the file of the line's
// own name; every other language makes "<code>/<file>", which the game plays in that language.
#pragma once

#include <string>
#include <vector>

namespace pack {

struct VoiceLine {
    std::string file;      // where it lands in the pack: "GLIMMORA.mp3" or "fr/GLIMMORA.mp3"
    std::string language;  // the language code
    std::string words;     // what espeak-ng is given
    float maxSeconds = 0;  // the sound action's length; 0: no limit
    std::vector<std::string> voiceArgs;  // -v voice -s speed -p pitch
};

class VoiceLines {
  public:
    // The language whose words make the files of the lines' own names.
    static constexpr const char* kBaseLanguage = "en";

    // False, with error naming the line and language, for a broken source.
    static bool read(const std::string& path, std::vector<VoiceLine>& out, std::string& error);
};

}  // namespace pack
