// No picture carries a word: the pack's images are drawn without labels but for the game's name
// (splash and titles) and the languages' own names (the language popup), and no art source
// writes a text with letters in it (a price may stand as digits).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "assets/read_files.h"

namespace {

using assets_test::readFile;
namespace fs = std::filesystem;

// Images whose label is a name, the same in every language.
const std::set<std::string> kNamed = {"splash_quillfen_portarit.png", "main_title{0..54}.png",
                                      "Language_{0..10}.png"};

TEST(NoWords, OnlyTheGamesNameAndTheLanguagesNamesAreWrittenOnImages) {
    std::istringstream table(readFile(GLIMMORA_SOURCE_DIR "assets/images.tsv"));
    std::string line, labelled;
    int images = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, width, height, kind, colour, label;
        std::getline(fields, name, '\t');
        for (std::string* f : {&width, &height, &kind, &colour, &label})
            std::getline(fields, *f, '\t');
        ++images;
        if (label != "-" && !label.empty() && !kNamed.count(name))
            labelled += "\n  " + name + ": \"" + label + "\"";
    }
    EXPECT_GT(images, 100);
    EXPECT_EQ(labelled, "");
}

TEST(NoWords, NoArtSourceWritesLetters) {
    const std::regex text("<text\\b[^>]*>([\\s\\S]*?)</text>");
    const std::regex tag("<[^>]*>");
    std::string lettered;
    int sources = 0;
    for (const auto& entry : fs::recursive_directory_iterator(GLIMMORA_SOURCE_DIR "assets/art")) {
        if (entry.path().extension() != ".svg") continue;
        ++sources;
        const std::string svg = readFile(entry.path().string());
        for (auto m = std::sregex_iterator(svg.begin(), svg.end(), text);
             m != std::sregex_iterator(); ++m) {
            const std::string words = std::regex_replace((*m)[1].str(), tag, "");
            // A letter of any script: Latin, or any byte of a multi-byte character.
            const bool letters = std::any_of(words.begin(), words.end(), [](char c) {
                return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80);
            });
            if (letters)
                lettered += "\n  " + entry.path().filename().string() + ": \"" + words + "\"";
        }
    }
    EXPECT_GT(sources, 100);
    EXPECT_EQ(lettered, "");
}

}  // namespace
