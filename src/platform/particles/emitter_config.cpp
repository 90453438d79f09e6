// Emitter files are checked strictly: a value of the wrong kind is an error rather than a
// silent zero, so a broken asset shows up in the log instead of as an odd-looking burst.
#include "platform/particles/emitter_config.h"

#include <cmath>
#include <stdexcept>

#include "platform/data/plist.h"
#include "platform/engine.h"

namespace eng {

namespace {

// Bounds the particle pool a bad file could ask for.
constexpr int kMaxParticlesLimit = 10000;

// Carries the message for one bad key from Reader up to the catch in fromPlist(), which turns it
// into the error text.
struct KeyError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Typed lookups in the root dict. It keeps a reference, so the dict must outlive the reader.
class Reader {
  public:
    explicit Reader(const PlistValue& root) : root_(root) {}

    bool has(const char* key) const { return root_.find(key) != nullptr; }

    // Only a missing key yields the fallback; a key that is present but wrong throws.
    float number(const char* key, float fallback) const {
        const PlistValue* v = root_.find(key);
        if (!v) return fallback;
        if (!v->isNumber()) throw KeyError(std::string("\"") + key + "\" is not a number");
        const double d = v->asNumber();
        // NaN compares false with everything, so the size test alone would let it through. The
        // bound also keeps the narrowing to float finite.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) {
            throw KeyError(std::string("\"") + key + "\" is out of range");
        }
        return static_cast<float>(d);
    }

    float required(const char* key) const {
        if (!has(key)) throw KeyError(std::string("\"") + key + "\" is missing");
        // The fallback of 0 is never used, as has() has just found the key.
        return number(key, 0);
    }

    // Accepts a plist boolean or a number, where anything but 0 is true. A missing key is false,
    // and any other kind throws through number().
    bool flag(const char* key) const {
        const PlistValue* v = root_.find(key);
        if (!v) return false;
        if (v->kind() == PlistValue::Kind::Bool) return v->asBool();
        return number(key, 0) != 0.f;
    }

    // The fallback applies to each channel by itself, so a file may give only some of them.
    // Callers pass 1 for colours (opaque white) and 0 for variances (no spread).
    Color4F color(const std::string& prefix, float fallback) const {
        return {channel(prefix + "Red", fallback), channel(prefix + "Green", fallback),
                channel(prefix + "Blue", fallback), channel(prefix + "Alpha", fallback)};
    }

  private:
    float channel(const std::string& key, float fallback) const {
        const float v = number(key.c_str(), fallback);
        if (v < -1.f || v > 1.f) throw KeyError("\"" + key + "\" is outside 0..1");
        return v;
    }

    const PlistValue& root_;
};

}  // namespace

// All or nothing: the config is returned only after every check has passed, and error is written
// only on failure.
std::optional<EmitterConfig> EmitterConfig::fromPlist(const PlistValue& root, std::string& error) {
    if (!root.isDict()) {
        error = "the root is not a dict";
        return std::nullopt;
    }
    try {
        const Reader r(root);
        EmitterConfig c;
        // A missing emitterType counts as 0, the one type accepted here.
        if (r.number("emitterType", 0) != 0.f)
            throw KeyError("only gravity emitters are supported");
        const float max = r.required("maxParticles");
        // The range is tested on the float, before the cast to int, and the limit itself is
        // allowed. A fraction is dropped: 250.7 becomes 250.
        if (max < 0 || max > kMaxParticlesLimit) throw KeyError("\"maxParticles\" is out of range");
        c.maxParticles = static_cast<int>(max);
        c.duration = r.number("duration", -1);
        // Every negative duration becomes -1, the single value for emitting forever; 0 stays 0 and
        // is a real, already elapsed duration.
        if (c.duration < 0) c.duration = -1;
        c.life = r.required("particleLifespan");
        c.lifeVariance = r.number("particleLifespanVariance", 0);
        if (c.life < 0) throw KeyError("\"particleLifespan\" is negative");
        // Without a rate in the file, emission just keeps the pool full: 100 particles living 2
        // seconds give 50 per second. A life of 0 gives a rate of 0 instead of a division by zero.
        const float defaultRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : 0;
        c.emissionRate = r.number("emissionRate", defaultRate);
        if (c.emissionRate < 0) throw KeyError("\"emissionRate\" is negative");
        c.angle = r.number("angle", 0);
        c.angleVariance = r.number("angleVariance", 0);
        c.speed = r.number("speed", 0);
        c.speedVariance = r.number("speedVariance", 0);
        c.gravity = {r.number("gravityx", 0), r.number("gravityy", 0)};
        c.sourcePositionVariance = {r.number("sourcePositionVariancex", 0),
                                    r.number("sourcePositionVariancey", 0)};
        c.startSize = r.number("startParticleSize", 0);
        c.startSizeVariance = r.number("startParticleSizeVariance", 0);
        // A file without an end size keeps the particle at its start size, which is why startSize
        // must be read first. rotationEnd leans on rotationStart in the same way.
        c.endSize = r.number("finishParticleSize", c.startSize);
        c.endSizeVariance = r.number("finishParticleSizeVariance", 0);
        c.startColor = r.color("startColor", 1);
        c.startColorVariance = r.color("startColorVariance", 0);
        c.endColor = r.color("finishColor", 1);
        c.endColorVariance = r.color("finishColorVariance", 0);
        c.rotationStart = r.number("rotationStart", 0);
        c.rotationStartVariance = r.number("rotationStartVariance", 0);
        c.rotationEnd = r.number("rotationEnd", c.rotationStart);
        c.rotationEndVariance = r.number("rotationEndVariance", 0);
        c.blendAdditive = r.flag("blendAdditive");
        // Read straight from the dict, since Reader handles only numbers and flags.
        const PlistValue* tex = root.find("textureFileName");
        if (!tex) throw KeyError("\"textureFileName\" is missing");
        if (!tex->isString() || tex->asString().empty()) {
            throw KeyError("\"textureFileName\" is not a file name");
        }
        c.textureFileName = tex->asString();
        return c;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Needs a current engine, because the asset path is resolved through it. A parse failure and a bad
// key both come back as nullopt with error set.
std::optional<EmitterConfig> EmitterConfig::load(const std::string& file, std::string& error) {
    std::string parseError;
    const std::optional<PlistValue> root =
        plist::parseFile(Engine::current().assetPath(file), &parseError);
    if (!root) {
        error = parseError;
        return std::nullopt;
    }
    return fromPlist(*root, error);
}

}  // namespace eng
