// Reading the pack's JSON source files: one place for "cannot read" and "not valid JSON".
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace pack {

// Parses the JSON object at path into out. False, with error set, when the file cannot be read
// or does not hold a JSON object.
bool readJsonObject(const std::string& path, nlohmann::json& out, std::string& error);

}  // namespace pack
