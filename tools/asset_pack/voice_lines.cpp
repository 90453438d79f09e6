/*
 * Turns the JSON source of the voice lines into a flat list with one VoiceLine per sound file and
 * language. VoiceLines::read() first has readVoices() check the voices and build their espeak-ng
 * arguments, then crosses each line with each of those voices, taking the words through wordsOf().
 * The first fault stops the reading with a message in error, and entries appended before it stay
 * in out.
 */
#include "voice_lines.h"

#include <map>
#include <nlohmann/json.hpp>

#include "json_source.h"

namespace pack {

namespace {

using nlohmann::json;

// A language code names a folder of the pack: two or three lower-case letters only.
bool plainCode(const std::string& code) {
    if (code.size() < 2 || code.size() > 3) return false;
    for (char c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}

bool readVoices(const json& voices, std::map<std::string, std::vector<std::string>>& out,
                std::string& error) {
    if (!voices.is_object() || !voices.contains(VoiceLines::kBaseLanguage)) {
        error = std::string("\"voices\" must give a voice for each language, \"") +
                VoiceLines::kBaseLanguage + "\" among them";
        return false;
    }
    for (const auto& [code, v] : voices.items()) {
        // A voice that is not an object leaves all three values null and so fails the checks
        // below. Speed and pitch may be left out: {"voice": "fr"} becomes -v fr -s 150 -p 50.
        const json name = v.is_object() ? v.value("voice", json()) : json();
        const json speed = v.is_object() ? v.value("speed", json(150)) : json();
        const json pitch = v.is_object() ? v.value("pitch", json(50)) : json();
        // The type tests must come before the get calls, which throw on a wrong type. A name
        // starting with '-' is refused because it could be read as an option on the command line.
        if (!plainCode(code) || !name.is_string() || name.get<std::string>().empty() ||
            name.get<std::string>()[0] == '-' || !speed.is_number_integer() ||
            !pitch.is_number_integer() || pitch.get<int>() < 0 || pitch.get<int>() > 99 ||
            speed.get<int>() < 80 || speed.get<int>() > 450) {
            error =
                "\"voices\": \"" + code +
                "\" needs a \"voice\" name, a \"speed\" of 80 to 450 and a \"pitch\" of 0 to 99";
            return false;
        }
        out[code] = {"-v", name.get<std::string>(),         "-s", std::to_string(speed.get<int>()),
                     "-p", std::to_string(pitch.get<int>())};
    }
    return true;
}

// The words of one language: a plain text, or {"text": ..., "say": ...}.
bool wordsOf(const json& entry, std::string& words) {
    // "say" wins over "text", so a spelling meant for the synthesiser can differ from the written
    // words. An empty "say" is still chosen and then fails the blank test; "text" is not tried
    // after it.
    if (entry.is_string()) {
        words = entry.get<std::string>();
    } else if (entry.is_object() && entry.value("say", json()).is_string()) {
        words = entry["say"].get<std::string>();
    } else if (entry.is_object() && entry.value("text", json()).is_string()) {
        words = entry["text"].get<std::string>();
    } else {
        return false;
    }
    return words.find_first_not_of(" \t\n") != std::string::npos;
}

}  // namespace

bool VoiceLines::read(const std::string& path, std::vector<VoiceLine>& out, std::string& error) {
    json j;
    if (!readJsonObject(path, j, error)) return false;
    std::map<std::string, std::vector<std::string>> voices;
    if (!readVoices(j.value("voices", json()), voices, error)) return false;
    // A source without "lines" is accepted and adds nothing to out.
    const json& lines = j.value("lines", json::object());
    if (!lines.is_object()) {
        error = "\"lines\" must map sound file names to their words";
        return false;
    }
    for (const auto& [file, entry] : lines.items()) {
        // The size test refuses a bare ".mp3", which has no name before the extension.
        const bool named = file.size() > 4 && file.compare(file.size() - 4, 4, ".mp3") == 0 &&
                           file.find('/') == std::string::npos;
        if (!named || !entry.is_object()) {
            error = "\"" + file + "\": a line is an object under its .mp3 name (no folders)";
            return false;
        }
        const json limit = entry.value("limit", json(0));
        if (!limit.is_number() || limit.get<double>() < 0) {
            error = "\"" + file + "\": \"limit\" must be a length in seconds";
            return false;
        }
        // The voices decide the languages: each one needs words in each line, and words in a
        // language without a voice are ignored. Two voices and ten lines give twenty entries.
        for (const auto& [code, args] : voices) {
            std::string words;
            if (!entry.contains(code) || !wordsOf(entry[code], words)) {
                error = "\"" + file + "\" has no words in \"" + code + "\"";
                return false;
            }
            const std::string where = code == kBaseLanguage ? file : code + "/" + file;
            out.push_back({where, code, words, limit.get<float>(), args});
        }
    }
    return true;
}

}  // namespace pack
