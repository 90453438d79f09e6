/*
 * Lays each emitter's own values over the shared defaults, checks the result and writes it as one
 * property list. Unknown keys are refused first, then each number is checked and added in the
 * order of the table, and the texture comes last. Emitters are handled one at a time, so an error
 * in a later one leaves the files of the earlier ones on disk and their names in the written list.
 */
#include "particle_pack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "json_source.h"
#include "plist_writer.h"

namespace pack {

namespace {

// Every key the engine reads, in the order they are written.
const char* const kNumberKeys[] = {"maxParticles",
                                   "duration",
                                   "particleLifespan",
                                   "particleLifespanVariance",
                                   "emissionRate",
                                   "angle",
                                   "angleVariance",
                                   "speed",
                                   "speedVariance",
                                   "gravityx",
                                   "gravityy",
                                   "sourcePositionVariancex",
                                   "sourcePositionVariancey",
                                   "startParticleSize",
                                   "startParticleSizeVariance",
                                   "finishParticleSize",
                                   "finishParticleSizeVariance",
                                   "startColorRed",
                                   "startColorGreen",
                                   "startColorBlue",
                                   "startColorAlpha",
                                   "startColorVarianceRed",
                                   "startColorVarianceGreen",
                                   "startColorVarianceBlue",
                                   "startColorVarianceAlpha",
                                   "finishColorRed",
                                   "finishColorGreen",
                                   "finishColorBlue",
                                   "finishColorAlpha",
                                   "finishColorVarianceRed",
                                   "finishColorVarianceGreen",
                                   "finishColorVarianceBlue",
                                   "finishColorVarianceAlpha",
                                   "rotationStart",
                                   "rotationStartVariance",
                                   "rotationEnd",
                                   "rotationEndVariance",
                                   "blendAdditive",
                                   "emitterType"};

// These keys are written as integer elements, the other numbers as real elements.
bool isInteger(const std::string& key) {
    return key == "maxParticles" || key == "blendAdditive" || key == "emitterType";
}

// Matches the text anywhere in the key, so startColorRed and finishColorVarianceAlpha both count
// and the variances share the range check.
bool isColour(const std::string& key) {
    return key.rfind("Color") != std::string::npos;
}

}  // namespace

bool ParticlePack::build(const std::string& sourceJson, const std::string& outDir,
                         const std::map<std::string, std::pair<int, int>>& images,
                         std::vector<std::string>& written, std::string& error) {
    using nlohmann::json;
    json j;
    if (!readJsonObject(sourceJson, j, error)) return false;
    if (!j.contains("emitters") || !j["emitters"].is_object()) {
        error = "no \"emitters\" object";
        return false;
    }
    // Without defaults every emitter has to give all the required numbers itself.
    const json defaults = j.value("defaults", json::object());
    for (const auto& [file, own] : j["emitters"].items()) {
        // A fresh copy for each emitter, so the values of one do not leak into the next. With a
        // default speed of 100, an own speed of 40 gives 40 here and leaves 100 for the others.
        json e = defaults;
        if (!own.is_object()) {
            error = file + ": not an object";
            return false;
        }
        for (const auto& [k, v] : own.items()) e[k] = v;
        PlistWriter plist;
        for (const auto& [k, v] : e.items()) {
            // Catches misspelt keys: "sped" would otherwise be ignored while the default speed
            // stayed in force. A comment is accepted but not written to the file.
            const bool known = k == "textureFileName" || k == "comment" ||
                               std::find(std::begin(kNumberKeys), std::end(kNumberKeys), k) !=
                                   std::end(kNumberKeys);
            if (!known) {
                error = file + ": unknown key \"" + k + "\"";
                return false;
            }
        }
        // Goes through the table and not the merged object, which keeps the order of the output
        // fixed and finds keys that have no value.
        for (const char* key : kNumberKeys) {
            if (!e.contains(key)) {
                if (std::string(key) == "emissionRate") continue;  // derived by the engine
                error = file + ": \"" + key + "\" has no value (give it a default)";
                return false;
            }
            // A JSON true or false is not a number, so blendAdditive has to be given as a number
            // too.
            if (!e[key].is_number()) {
                error = file + ": \"" + key + "\" is not a number";
                return false;
            }
            const double v = e[key].get<double>();
            // Colour parts are fractions: 0.5 passes, 128 is refused.
            if (isColour(key) && (v < 0 || v > 1)) {
                error = file + ": \"" + key + "\" must be within 0..1";
                return false;
            }
            if (isInteger(key)) {
                // The cast drops any fraction, so a maxParticles of 99.9 is written as 99.
                PlistWriter::addInteger(plist.root(), key, static_cast<long long>(v));
            } else {
                PlistWriter::addReal(plist.root(), key, v);
            }
        }
        const std::string texture = e.value("textureFileName", std::string());
        // The map holds what the caller has gathered so far, so the images must be built before
        // the emitters.
        if (!images.count(texture)) {
            error = file + ": texture \"" + texture + "\" is not an image of the pack";
            return false;
        }
        PlistWriter::addString(plist.root(), "textureFileName", texture);
        if (!plist.save((std::filesystem::path(outDir) / file).string())) {
            error = "cannot write " + file;
            return false;
        }
        // Added only after a successful save; the caller uses the list to protect these files from
        // the cache's cleanup.
        written.push_back(file);
    }
    return true;
}

}  // namespace pack
