// Emitter files are checked strictly: a value of the wrong kind is an error rather than a
// silent zero, so a broken asset shows up in the log instead of as an odd-looking burst.
#include "platform/particles/emitter_config.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/data/plist.h"
#include "platform/engine.h"
#include "platform/particles/particle_texture.h"
#include "platform/services/asset_limits.h"

namespace eng {

namespace {

// Bounds the particle pool a bad file could ask for.
constexpr int kMaxParticlesLimit = 10000;
// Stands in for a life shorter than one frame when the default emission rate is worked out, which
// also avoids a division by zero.
constexpr float kFrame = 1.f / 60.f;  // seconds

// Thrown by the checks on single keys and caught in fromPlist, which hands its text to the caller
// as the error.
struct KeyError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Typed access to the keys of one dict. It holds only a reference, so the root must outlive it.
class Reader {
  public:
    explicit Reader(const PlistValue& root) : root_(root) {}

    bool has(const char* key) const { return root_.find(key) != nullptr; }

    // A missing key gives the fallback, but a key that is present with a bad value throws.
    float number(const char* key, float fallback) const {
        const PlistValue* v = root_.find(key);
        if (!v) return fallback;
        if (!v->isNumber()) throw KeyError(std::string("\"") + key + "\" is not a number");
        const double d = v->asNumber();
        // Besides stopping infinities and NaN, the bound keeps later casts to int in range, as 1e9
        // fits in 32 bits.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) {
            throw KeyError(std::string("\"") + key + "\" is out of range");
        }
        return static_cast<float>(d);
    }

    float required(const char* key) const {
        if (!has(key)) throw KeyError(std::string("\"") + key + "\" is missing");
        return number(key, 0);
    }

    // Accepts a real boolean or a number, where anything but 0 means true. A missing key is false;
    // any other kind of value throws through number().
    bool flag(const char* key) const {
        const PlistValue* v = root_.find(key);
        if (!v) return false;
        if (v->kind() == PlistValue::Kind::Bool) return v->asBool();
        return number(key, 0) != 0.f;
    }

    // The fallback goes to each channel on its own: with a fallback of 1, a file that gives only
    // the red part gets 1 for green, blue and alpha.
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

// The editor's OpenGL blend factors.
constexpr int kZero = 0, kOne = 1, kSrcColor = 0x0300, kOneMinusSrcColor = 0x0301,
              kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303, kDstColor = 0x0306;

// The drawing mode nearest to a pair of factors; note says so when it is not exact.
BlendMode blendFor(int src, int dst, std::string* note) {
    // Both source factors lead to the same mode, so a file written for premultiplied colours (one)
    // is drawn like one for plain alpha.
    const bool alphaOrOne = src == kSrcAlpha || src == kOne;
    if (dst == kOneMinusSrcAlpha && alphaOrOne) return BlendMode::Normal;
    if (dst == kOne && alphaOrOne) return BlendMode::Additive;
    // Each of these pairs multiplies the source colour with what is already drawn.
    if ((src == kDstColor && (dst == kZero || dst == kOneMinusSrcAlpha)) ||
        (src == kZero && dst == kSrcColor)) {
        return BlendMode::Multiply;
    }
    // Screen (one, one minus source colour) brightens like adding does.
    const BlendMode nearest = dst == kOne || (src == kOne && dst == kOneMinusSrcColor)
                                  ? BlendMode::Additive
                                  : BlendMode::Normal;
    // Reached only for inexact matches. The pair 1, 0 ends up as Normal with the note "blend
    // functions 1, 0 are drawn as normal blending"; the exact pairs above return earlier and leave
    // note untouched.
    if (note) {
        *note = "blend functions " + std::to_string(src) + ", " + std::to_string(dst) +
                " are drawn as " + (nearest == BlendMode::Additive ? "additive" : "normal") +
                " blending";
    }
    return nearest;
}

}  // namespace

// Builds the config key by key, and the first bad key ends the reading, so error names one problem
// at a time. The caller gets a whole config or none. note may already be filled when a later key
// fails.
std::optional<EmitterConfig> EmitterConfig::fromPlist(const PlistValue& root, std::string& error,
                                                      std::string* note) {
    if (!root.isDict()) {
        error = "the root is not a dict";
        return std::nullopt;
    }
    try {
        const Reader r(root);
        EmitterConfig c;
        const float type = r.number("emitterType", 0);
        // Compared as a float, so 0.5 is refused rather than cut down to 0.
        if (type != 0.f && type != 1.f) throw KeyError("\"emitterType\" is neither 0 nor 1");
        c.mode = type == 1.f ? Mode::Radius : Mode::Gravity;
        const float max = r.required("maxParticles");
        // Checked before the cast, because ParticleSystem reserves this many particles up front. 0
        // is allowed and gives a system that emits nothing.
        if (max < 0 || max > kMaxParticlesLimit) throw KeyError("\"maxParticles\" is out of range");
        c.maxParticles = static_cast<int>(max);
        c.duration = r.number("duration", -1);
        // Any negative duration means forever and is stored as -1. A duration of 0 is kept, and
        // ParticleSystem then stops after its first update.
        if (c.duration < 0) c.duration = -1;
        c.life = r.required("particleLifespan");
        c.lifeVariance = r.number("particleLifespanVariance", 0);
        if (c.life < 0) throw KeyError("\"particleLifespan\" is negative");
        // Without a rate the pool is spread over a life; a life of 0 refills it every frame
        // rather than never emitting.
        const float defaultRate = static_cast<float>(c.maxParticles) / std::max(c.life, kFrame);
        // With 100 particles and a life of 2 seconds the default is 50 per second, so births keep
        // pace with deaths. With a life of 0 it is 6000 per second, or 100 per frame at 60 frames.
        c.emissionRate = r.number("emissionRate", defaultRate);
        if (c.emissionRate < 0) throw KeyError("\"emissionRate\" is negative");
        c.angle = r.number("angle", 0);
        c.angleVariance = r.number("angleVariance", 0);
        c.sourcePositionVariance = {r.number("sourcePositionVariancex", 0),
                                    r.number("sourcePositionVariancey", 0)};
        c.startSize = r.number("startParticleSize", 0);
        c.startSizeVariance = r.number("startParticleSizeVariance", 0);
        // Without a finish size the particle keeps its start size, apart from the variances;
        // rotationEnd below falls back to rotationStart in the same way.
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

        // The keys of both modes are read whatever the mode is, so a wrong value in the group that
        // is not used still fails the file.
        c.speed = r.number("speed", 0);
        c.speedVariance = r.number("speedVariance", 0);
        c.gravity = {r.number("gravityx", 0), r.number("gravityy", 0)};
        c.radialAccel = r.number("radialAcceleration", 0);
        c.radialAccelVariance = r.number("radialAccelVariance", 0);
        c.tangentialAccel = r.number("tangentialAcceleration", 0);
        c.tangentialAccelVariance = r.number("tangentialAccelVariance", 0);
        c.rotationIsDir = r.flag("rotationIsDir");

        c.startRadius = r.number("maxRadius", 0);
        c.startRadiusVariance = r.number("maxRadiusVariance", 0);
        c.endRadius = r.number("minRadius", 0);
        c.endRadiusVariance = r.number("minRadiusVariance", 0);
        c.rotatePerSecond = r.number("rotatePerSecond", 0);
        c.rotatePerSecondVariance = r.number("rotatePerSecondVariance", 0);

        // Either blend key alone is enough to take this branch, and blendAdditive is then ignored.
        // The missing half gets its usual factor: a file with only a destination of 1 pairs it
        // with source alpha and becomes Additive.
        if (r.has("blendFuncSource") || r.has("blendFuncDestination")) {
            c.blendSource = static_cast<int>(r.number("blendFuncSource", kSrcAlpha));
            c.blendDestination =
                static_cast<int>(r.number("blendFuncDestination", kOneMinusSrcAlpha));
            c.blend = blendFor(c.blendSource, c.blendDestination, note);
        } else if (r.flag("blendAdditive")) {
            // blendSource keeps its default of source alpha, so the stored factors agree with the
            // mode.
            c.blendDestination = kOne;
            c.blend = BlendMode::Additive;
        }
        // Only a negative value flips; a missing key counts as 1.
        c.yFlipped = r.number("yCoordFlipped", 1) < 0;

        if (const PlistValue* data = root.find("textureImageData")) {
            if (!data->isString() && data->kind() != PlistValue::Kind::Data) {
                throw KeyError("\"textureImageData\" is not text");
            }
            c.textureImageData = data->asString();
        }
        if (const PlistValue* tex = root.find("textureFileName")) {
            if (!tex->isString()) throw KeyError("\"textureFileName\" is not a file name");
            c.textureFileName = tex->asString();
        }
        // One of the two is enough, and an empty string counts as missing.
        if (c.textureFileName.empty() && c.textureImageData.empty()) {
            throw KeyError("\"textureFileName\" is missing");
        }
        return c;
    } catch (const std::exception& e) {
        // Catches every standard exception, not just KeyError, so a failure inside the plist
        // accessors also ends as an error text.
        error = e.what();
        return std::nullopt;
    }
}

// A file passes three stages: reading within the size limit, parsing, and the key checks of
// fromPlist. Each reports its own failure through error, and note can be filled only in the last.
std::optional<EmitterConfig> EmitterConfig::load(const std::string& file, std::string& error,
                                                 std::string* note) {
    std::string text, parseError;
    if (!readParticleAsset(file, kMaxPlistFileBytes, text)) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    const std::optional<PlistValue> root = plist::parseString(text, &parseError);
    if (!root) {
        error = parseError;
        return std::nullopt;
    }
    return fromPlist(*root, error, note);
}

}  // namespace eng
