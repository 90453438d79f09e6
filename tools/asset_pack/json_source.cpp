/*
 * Loads a JSON file and reports failure through a return value and a message.
 */
#include "json_source.h"

#include <fstream>

namespace pack {

bool readJsonObject(const std::string& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    // With exceptions off, a syntax error yields a discarded value that the next check catches.
    out = nlohmann::json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = "not valid JSON";
        return false;
    }
    return true;
}

}  // namespace pack
