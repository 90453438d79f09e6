// The description of a gravity particle emitter, as read from a ".plist" emitter file.
// Units: design units, seconds, degrees; colours 0..1.
#pragma once

#include <optional>
#include <string>

#include "platform/core/types.h"

namespace eng {

class PlistValue;

struct EmitterConfig {
    int maxParticles = 0;
    float duration = -1;  // seconds of emission; -1: forever
    float life = 0, lifeVariance = 0;
    float emissionRate = 0;              // particles per second
    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    Vec2 sourcePositionVariance;
    float startSize = 0, startSizeVariance = 0;
    float endSize = 0, endSizeVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F endColor, endColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;  // degrees, clockwise
    float rotationEnd = 0, rotationEndVariance = 0;
    bool blendAdditive = false;
    std::string textureFileName;

    // From the plist's root dict. nullopt with error filled when a key has the wrong kind of
    // value, a required key (maxParticles, particleLifespan, textureFileName) is missing, a
    // value is out of range, or the emitter is not of the gravity type.
    static std::optional<EmitterConfig> fromPlist(const PlistValue& root, std::string& error);
    // Reads the asset file (name relative to the asset root).
    static std::optional<EmitterConfig> load(const std::string& file, std::string& error);
};

}  // namespace eng
