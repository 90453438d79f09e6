/*
 * Converts the JSON texts into rows of a plist, one string per entry of "codes". Each key is
 * checked and then added to a PlistWriter in memory. Saving comes last, so rejected input returns
 * false before outPlist is written.
 */
#include "text_table.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "json_source.h"
#include "plist_writer.h"

namespace pack {

bool TextTable::build(const std::string& sourceJson, const std::string& outPlist,
                      std::string& error) {
    using nlohmann::json;
    json j;
    if (!readJsonObject(sourceJson, j, error)) return false;
    // Missing "languages" or "texts" default to empty and pass, while missing "codes" fails the
    // check below.
    const json& codes = j.value("codes", json::array());
    const json& required = j.value("languages", json::array());
    const json& texts = j.value("texts", json::object());
    const std::string fallback = j.value("fallback", std::string("en"));
    if (!codes.is_array() || codes.empty() || !texts.is_object() || !required.is_array()) {
        error = "needs \"codes\" (the language codes in id order), \"languages\" and \"texts\"";
        return false;
    }
    std::set<std::string> known;
    for (const json& c : codes) {
        if (!c.is_string() || !known.insert(c.get<std::string>()).second) {
            error = "\"codes\" must be distinct strings";
            return false;
        }
    }
    PlistWriter plist;
    for (const auto& [key, entry] : texts.items()) {
        if (!entry.is_object()) {
            error = "\"" + key + "\" must map language codes to texts";
            return false;
        }
        for (const auto& [code, value] : entry.items()) {
            // An unknown code is an error because the row loop looks up known codes alone and
            // would silently drop its text.
            if (!known.count(code) || !value.is_string() || value.get<std::string>().empty()) {
                error = "\"" + key + "\": \"" + code + "\" is not a known code with a text";
                return false;
            }
        }
        for (const json& code : required) {
            if (!entry.contains(code.get<std::string>())) {
                error = "\"" + key + "\" has no " + code.get<std::string>() + " text";
                return false;
            }
        }
        // Without a text in the fallback language the key itself fills the gaps.
        const std::string english = entry.value(fallback, key);
        std::vector<std::string> row;
        // Rows follow the order of "codes", so a string's index is its language id: codes en, fr,
        // de with only en and de given yield en, en, de.
        for (const json& code : codes) row.push_back(entry.value(code.get<std::string>(), english));
        PlistWriter::addStrings(plist.root(), key, row);
    }
    if (!plist.save(outPlist)) {
        error = "cannot write " + outPlist;
        return false;
    }
    return true;
}

}  // namespace pack
