// Property lists as the game reads them: the reader itself, the particle emitter built from
// the file (loaded and run for a second of game time), and the text table's lookups.
#include <cmath>
#include <string>
#include <vector>

#include "app/multi_language.h"
#include "fuzz_support.h"
#include "platform/data/plist.h"
#include "platform/engine.h"
#include "platform/particles/emitter_config.h"
#include "platform/particles/particle_system.h"

namespace {

bool oneLine(const std::string& s) {
    return s.find_first_of("\r\n") == std::string::npos;
}

// Every accessor on every value; none may misbehave whatever the value's kind.
void walk(const eng::PlistValue& v, std::vector<std::string>& keys) {
    (void)v.asNumber(), (void)v.asInteger(), (void)v.asBool(), (void)v.asString();
    (void)v.at(0), (void)v.find("");
    if (v.isArray() && v.size() != v.asArray().size()) fuzz::fail("array size");
    for (const eng::PlistValue& item : v.asArray()) walk(item, keys);
    for (const auto& [key, item] : v.asDict()) {
        if (v.find(key) != &item) fuzz::fail("dict lookup of its own key");
        if (keys.size() < 4) keys.push_back(key);
        walk(item, keys);
    }
}

void checkEmitter(const eng::EmitterConfig& c) {
    const float values[] = {c.duration,  c.life,          c.emissionRate, c.angle,
                            c.speed,     c.startSize,     c.endSize,      c.gravity.x,
                            c.gravity.y, c.rotationStart, c.rotationEnd};
    for (float v : values)
        if (!std::isfinite(v)) fuzz::fail("emitter value not finite");
    if (c.maxParticles < 0 || c.maxParticles > 10000) fuzz::fail("maxParticles out of range");
    if (c.life < 0 || c.emissionRate < 0) fuzz::fail("negative life or rate");
    if (c.textureFileName.empty() && c.textureImageData.empty())
        fuzz::fail("emitter without a texture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::bytesOf(data, size);
    std::string error;
    const std::optional<eng::PlistValue> root = eng::plist::parseString(text, &error);
    if (!root) {
        if (error.empty() || !oneLine(error)) fuzz::fail("refusal without a one-line reason");
    }
    std::vector<std::string> keys;
    if (root) walk(*root, keys);

    std::optional<eng::EmitterConfig> config;
    if (root) {
        std::string why;
        config = eng::EmitterConfig::fromPlist(*root, why);
        if (config)
            checkEmitter(*config);
        else if (why.empty() || !oneLine(why))
            fuzz::fail("emitter refused without a reason");
    }

    // Through the files, as the game reads them.
    eng::Engine& engine = fuzz::quietEngine();
    const std::string& assets = fuzz::scratchFolder();
    fuzz::writeFile(assets + "fx.plist", text);
    const eng::ParticleSystemPtr fx = eng::ParticleSystem::create("fx.plist");
    if (fx->isEmpty() != !config) fuzz::fail("particle system disagrees with the emitter reader");
    if (fx->isEmpty() && engine.events().logs.size() != 1) fuzz::fail("not one log line");
    fuzz::checkLogLines(engine.events());
    for (int frame = 0; frame < 60 && !fx->isEmpty(); ++frame) {
        fx->update(1.f / 60);
        if (fx->getParticleCount() > static_cast<size_t>(fx->getTotalParticles()))
            fuzz::fail("more particles than the pool");
    }

    fuzz::writeFile(assets + "MultiLanguage.plist", text);
    keys.push_back("Resume");
    for (const std::string& key : keys) {
        const std::string shown = glimmora::TesselMultiLanguageString(key);
        // A key without a text shows as itself, so a label is never blank by accident.
        if (!root && shown != key) fuzz::fail("text from an unreadable table");
    }
    return 0;
}
