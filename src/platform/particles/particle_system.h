// A particle emitter node loaded from a ".plist" emitter file, gravity or radius kind. It emits
// and moves its particles in a per-node scheduler update (so it pauses with its scene), drawing
// each one as its texture scaled to the particle's size. Randomness comes from the engine's
// generator only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/core/texture.h"
#include "platform/particles/emitter_config.h"

namespace eng {

class ParticleSystem : public Node {
  public:
    static constexpr NodeKind kKind = NodeKind::Particles;
    // Where living particles stay when the system (or its parent) moves afterwards.
    enum class PositionType {
        Free,      // in world space, where they were emitted
        Relative,  // in the parent's space: they follow the parent but not the system
        Grouped,   // in the system's own space: they move with it
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // Never null: a missing or malformed file gives one log line and an empty system that
    // emits and draws nothing. The system starts emitting at once.
    static std::shared_ptr<ParticleSystem> create(const std::string& file);
    const char* className() const override { return "ParticleSystem"; }
    bool isEmpty() const { return empty_; }
    const EmitterConfig& getConfig() const { return config_; }

    // Emission again (the duration counts from now); living particles are kept.
    void start();
    // No new particles; the living ones finish their lives.
    void stopSystem();
    // Clears every particle and emits from zero, as if just created.
    void resetSystem();
    // Emitting (not stopped, duration not over).
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return config_.maxParticles; }

    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    // Sizes in design units; changes apply to particles emitted from then on.
    void setEndSize(float s) { config_.endSize = s; }
    float getEndSize() const { return config_.endSize; }
    void setEndSizeVar(float v) { config_.endSizeVariance = v; }
    float getEndSizeVar() const { return config_.endSizeVariance; }
    void setStartSize(float s) { config_.startSize = s; }
    float getStartSize() const { return config_.startSize; }
    // Seconds of emission; -1: forever.
    void setDuration(float d) { config_.duration = d < 0 ? -1.f : d; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float r) { config_.emissionRate = r < 0 ? 0.f : r; }
    float getEmissionRate() const { return config_.emissionRate; }
    bool isBlendAdditive() const { return config_.blend == BlendMode::Additive; }
    // Removes the system from its parent once it has stopped and its last particle is gone.
    void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    const TexturePtr& getTexture() const { return texture_; }

    // One step of dt seconds: ages and moves the living particles, then emits the new ones.
    // While the system is not shown (it or an ancestor hidden) its particles age, die and are
    // emitted as ever but do not move. The scheduler calls it each frame; benchmarks may call
    // it directly.
    void update(float dt);

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

  private:
    struct Particle {
        Vec2 pos;     // offset from where it was emitted, in the system's space
        Vec2 origin;  // where it was emitted: world space (free) or parent space (relative)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;  // degrees, clockwise
        float timeToLive = 0;                   // seconds
        // Gravity mode.
        Vec2 velocity;  // design units per second
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode.
        float angle = 0, turnRate = 0;      // radians, radians per second, counter-clockwise
        float radius = 0, deltaRadius = 0;  // design units, per second
    };

    template <bool kMoves, class Move>
    void age(float dt, Move move);
    void moveGravity(Particle& p, float dt) const;
    static void moveRadius(Particle& p, float dt);

    void emit(size_t count);
    void finishIfDone();

    EmitterConfig config_;
    TexturePtr texture_;
    std::vector<Particle> particles_;
    PositionType positionType_ = PositionType::Free;
    bool empty_ = true;
    bool pullsOrPushes_ = false;  // radial or tangential acceleration: the full motion
    bool active_ = false;
    bool autoRemove_ = false;
    bool removalPosted_ = false;
    double elapsed_ = 0;      // seconds of emission so far
    double emitCounter_ = 0;  // particles owed by the emission rate
};
using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace eng
