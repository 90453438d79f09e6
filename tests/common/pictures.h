// Pictures that tests keep for people to look at after a change of a layout: the current
// frame, drawn by the driver, copied into the build's pictures/ folder. Each is kept in English
// and in Japanese, a language of another script, to show that no scene speaks English there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "main/driver/driver.h"

namespace glimmora::testing {

// A language the pictures are kept in: its id, and what its pictures' names end with.
struct PictureLanguage {
    const char* code;
    int id;
    const char* suffix;
};
inline constexpr PictureLanguage kPictureLanguages[] = {{"en", 13, ""}, {"ja", 26, "_ja"}};
inline std::string languageName(const ::testing::TestParamInfo<PictureLanguage>& info) {
    return info.param.code;
}
// Names the language in test listings (instead of the bytes of the struct).
inline void PrintTo(const PictureLanguage& language, std::ostream* out) {
    *out << language.code;
}

// Picks the language as the language popup does (the store keys), for all that the game shows
// from the next scene on.
inline void pickLanguage(Driver& driver, const PictureLanguage& language) {
    for (const std::string& line :
         {std::string("store-set IsLocalAppLanguage bool true"),
          "store-set MyMultiLanguageID int " + std::to_string(language.id)}) {
        const nlohmann::json answer = driver.execute(line);
        EXPECT_TRUE(answer.value("ok", false)) << line << " -> " << answer.dump();
    }
}

// "name.png" in the language: "name_ja.png".
inline std::string pictureName(const std::string& name, const PictureLanguage& language) {
    const size_t dot = name.rfind('.');
    return name.substr(0, dot) + language.suffix + name.substr(dot);
}

// Returns where the picture is kept; empty when the driver could not draw it.
inline std::filesystem::path keepPicture(Driver& driver, const std::string& name) {
    const nlohmann::json shot = driver.execute("screenshot " + name);
    EXPECT_TRUE(shot.value("ok", false)) << shot.dump();
    if (!shot.value("ok", false)) return {};
    const std::filesystem::path out = std::filesystem::path(GLIMMORA_BUILD_DIR) / "pictures";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(shot["file"].get<std::string>(), out / name,
                               std::filesystem::copy_options::overwrite_existing);
    return out / name;
}

}  // namespace glimmora::testing
