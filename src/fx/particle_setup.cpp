// ParticleSetup: one keyed timer holds the pending burst, so a second request cannot start a
// second timer (the scheduler keeps the pending one).
#include "fx/particle_setup.h"

#include "app/scaling.h"
#include "app/scene_layer.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"
#include "platform/particles/particle_system.h"

namespace glimmora {

namespace {
constexpr const char* kTimerKey = "ResetTimer";
constexpr int kBurstZ = 10000;

struct BurstKind {
    const char* sound;
    const char* particles;
};
constexpr BurstKind kPhaseBurst{"PARTICLE.mp3", "PhaseCompleteParticle.plist"};
constexpr BurstKind kToolBurst{"PARTICLE 1.mp3", "ToolCompleteParticle.plist"};
// Tool bursts end at a random whole size in this range (design units).
constexpr int kToolEndSizeMin = 10;
constexpr int kToolEndSizeMax = 15;
}  // namespace

std::shared_ptr<ParticleSetup> ParticleSetup::create() {
    return createLayer<ParticleSetup>();
}

bool ParticleSetup::init() {
    if (!eng::Layer::init()) return false;
    // Touch is on although bursts ignore touches: the layer design keeps it that way.
    setTouchEnabled(true);
    return true;
}

void ParticleSetup::ResetParticle(bool phase, eng::Vec2 point, float delay) {
    phase_ = phase;
    point_ = point;
    scheduleOnce(
        kTimerKey, [this](float) { ResetTimer(); }, delay);
}

void ParticleSetup::ResetTimer() {
    auto& engine = eng::Engine::current();
    const BurstKind& kind = phase_ ? kPhaseBurst : kToolBurst;
    // The sound starts before the system exists; with effects off it is silent.
    engine.audio().playEffect(kind.sound, false);

    auto burst = eng::ParticleSystem::create(kind.particles);
    burst->setPosition(point_);
    const Scales sc = scales();
    burst->setScaleX(sc.sx);
    burst->setScaleY(sc.sy);
    if (phase_) {
        burst->setPositionType(eng::ParticleSystem::PositionType::Grouped);
    } else {
        burst->setEndSize(static_cast<float>(
            engine.particleRandom().uniformInt(kToolEndSizeMin, kToolEndSizeMax)));
    }
    // A finished burst leaves the layer: nobody sees it, and a room plays many.
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, kBurstZ);
    burst->resetSystem();
}

bool ParticleSetup::inspectFields(eng::FieldInspector& out) const {
    out.field("phase", phase_);
    out.field("point", std::vector<float>{point_.x, point_.y});
    out.field("pending", isScheduled(kTimerKey));
    return true;
}

}  // namespace glimmora
