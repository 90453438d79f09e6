// The description of a particle emitter, as read from a ".plist" emitter file of the common
// particle editor: gravity emitters (particles fly off and fall) and radius emitters
// (particles circle their origin). Units: design units, seconds, degrees; colours 0..1.
#pragma once

#include <optional>
#include <string>

#include "platform/core/types.h"
#include "platform/render/renderer.h"

namespace eng {

class PlistValue;

struct EmitterConfig {
    enum class Mode { Gravity, Radius };

    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = -1;  // seconds of emission; -1: forever
    float life = 0, lifeVariance = 0;
    float emissionRate = 0;              // particles per second
    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
    Vec2 sourcePositionVariance;
    float startSize = 0, startSizeVariance = 0;
    float endSize = 0, endSizeVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F endColor, endColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;  // degrees, clockwise
    float rotationEnd = 0, rotationEndVariance = 0;
    // Gravity mode.
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVariance = 0;          // away from the origin, units / s^2
    float tangentialAccel = 0, tangentialAccelVariance = 0;  // counter-clockwise about it
    bool rotationIsDir = false;  // each particle turned to its direction of flight
    // Radius mode: from the start radius to the end radius over a life, turning about the
    // origin.
    float startRadius = 0, startRadiusVariance = 0;          // the editor's maxRadius
    float endRadius = 0, endRadiusVariance = 0;              // the editor's minRadius
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees, counter-clockwise
    // The editor's blend functions, as the OpenGL factors it writes.
    int blendSource = 0x0302, blendDestination = 0x0303;  // source alpha, one minus it
    BlendMode blend = BlendMode::Normal;
    bool yFlipped = false;  // "yCoordFlipped" -1: offsets mirrored top to bottom
    std::string textureFileName;
    std::string textureImageData;  // base64 text as written; empty when there is none

    // From the plist's root dict. nullopt with error filled when a key has the wrong kind of
    // value, a required key (maxParticles, particleLifespan, and a texture) is missing, a
    // value is out of range, or the emitter type is unknown. note is filled with one line
    // about what is drawn differently from the editor (a blend it cannot show exactly).
    static std::optional<EmitterConfig> fromPlist(const PlistValue& root, std::string& error,
                                                  std::string* note = nullptr);
    // Reads the asset file (name relative to the asset root).
    static std::optional<EmitterConfig> load(const std::string& file, std::string& error,
                                             std::string* note = nullptr);
};

}  // namespace eng
