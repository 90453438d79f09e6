// Particles are a flat array updated in place; a dead one is replaced by the last. Emission
// owes particles at the configured rate and pays them while there is room, so a full pool
// does not build up a burst for later.
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/engine.h"
#include "platform/particles/particle_texture.h"
#include "platform/render/renderer.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Life left below this counts as over; keeps float round-off from adding a frame of life.
constexpr float kLifeEpsilon = 1e-5f;

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Rounds to the nearest step, so 0.5 (127.5) becomes 128. Clamping first keeps the cast within
// 0..255.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f));
}

// Clockwise degrees, as node rotations are.
AffineTransform placeAt(Vec2 p, float degrees) {
    const float r = degrees * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, -sn, sn, cs, p.x, p.y};
}

// An emitter file as read and checked, with its texture: bursts come by the dozen from a few
// files, so each file is read once (again only when it changes on disk).
struct Definition {
    std::string path;  // the asset's full path
    std::filesystem::file_time_type written;
    std::uintmax_t bytes = 0;
    std::optional<EmitterConfig> config;
    std::string error, note;
    const TextureCache* textures = nullptr;  // whose texture it is
    TexturePtr texture;
};

const Definition& definitionOf(Engine& engine, const std::string& file) {
    constexpr size_t kKept = 32;  // files; a scene uses a handful
    static std::vector<Definition> kept;
    const std::string path = engine.assetPath(file);
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    const std::uintmax_t bytes = ec ? 0 : std::filesystem::file_size(path, ec);
    auto it =
        std::find_if(kept.begin(), kept.end(), [&](const Definition& d) { return d.path == path; });
    const bool fresh = it != kept.end() && !ec && it->written == written && it->bytes == bytes;
    if (!fresh) {
        if (it == kept.end()) {
            if (kept.size() >= kKept) kept.erase(kept.begin());
            it = kept.emplace(kept.end());
        }
        *it = Definition{};
        // An entry for a file that cannot be looked at is made again next time.
        it->path = ec ? std::string() : path;
        it->written = written;
        it->bytes = bytes;
        it->config = EmitterConfig::load(file, it->error, &it->note);
    }
    if (it->config && it->textures != &engine.textures()) {
        it->textures = &engine.textures();
        it->texture = loadEmitterTexture(*it->config, file);
    }
    return *it;
}

}  // namespace

ParticleSystem::ParticleSystem() {
    addKind(kKind);
}
ParticleSystem::~ParticleSystem() = default;

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    auto sys = std::make_shared<ParticleSystem>();
    Engine& engine = Engine::current();
    const Definition& def = definitionOf(engine, file);
    if (!def.config) {
        engine.platform().log("ParticleSystem: cannot load %s: %s", file.c_str(),
                              def.error.c_str());
        return sys;
    }
    if (!def.note.empty())
        engine.platform().log("ParticleSystem: %s: %s", file.c_str(), def.note.c_str());
    sys->config_ = *def.config;
    sys->empty_ = false;
    sys->texture_ = def.texture;
    sys->particles_.reserve(static_cast<size_t>(sys->config_.maxParticles));
    const EmitterConfig& c = sys->config_;
    sys->pullsOrPushes_ = c.radialAccel != 0.f || c.radialAccelVariance != 0.f ||
                          c.tangentialAccel != 0.f || c.tangentialAccelVariance != 0.f;
    sys->active_ = true;
    ParticleSystem* self = sys.get();  // the timer dies with the node
    sys->schedule(
        "particles.update", [self](float dt) { self->update(dt); }, 0.f);
    return sys;
}

// Clearing removalPosted_ lets a restarted system ask for its removal again when it next runs dry.
void ParticleSystem::start() {
    if (empty_) return;
    active_ = true;
    elapsed_ = 0;
    removalPosted_ = false;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    // Drops the fraction of a particle still owed, so a later start() does not begin with it.
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    emitCounter_ = 0;
    start();
}

void ParticleSystem::update(float dt) {
    if (empty_) return;
    // Hidden, its particles still age, die and are born as ever (the same draws from the random
    // source), but nobody sees them move: their motion is not worked out.
    // One pass over the particles, its motion chosen once for all of them.
    if (!isShown()) {
        age<false>(dt, [](Particle&) {});
    } else if (config_.mode == EmitterConfig::Mode::Radius) {
        age<true>(dt, [dt](Particle& p) { moveRadius(p, dt); });
    } else if (pullsOrPushes_) {
        age<true>(dt, [this, dt](Particle& p) { moveGravity(p, dt); });
    } else {
        const Vec2 pull = config_.gravity * dt;
        age<true>(dt, [pull, dt](Particle& p) {
            p.velocity = p.velocity + pull;
            p.pos = p.pos + p.velocity * dt;
        });
    }
    if (active_) {
        const size_t max = static_cast<size_t>(config_.maxParticles);
        if (particles_.size() < max && config_.emissionRate > 0.f) {
            emitCounter_ += static_cast<double>(dt) * config_.emissionRate;
            // Round-off must not cost a particle: 60 per second at 60 frames is one a frame.
            const double owed = std::floor(emitCounter_ + 1e-6);
            const size_t n =
                std::min(static_cast<size_t>(std::max(0.0, owed)), max - particles_.size());
            emitCounter_ = std::max(0.0, emitCounter_ - static_cast<double>(n));
            if (particles_.size() + n >= max) emitCounter_ = 0;
            emit(n);
        }
        // The duration runs even at a rate of 0, so such a system still finishes.
        elapsed_ += dt;
        if (config_.duration >= 0.f && elapsed_ >= config_.duration) stopSystem();
    }
    finishIfDone();
}

// A hidden system's particles age, die and are born as ever, but do not move or change
// their look (kMoves false).
template <bool kMoves, class Move>
void ParticleSystem::age(float dt, Move move) {
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= kLifeEpsilon) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        ++i;
        if (!kMoves) continue;
        move(p);
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
}

// Gravity, plus the pull away from the origin and the push around it, both along the
// particle's current offset.
void ParticleSystem::moveGravity(Particle& p, float dt) const {
    Vec2 radial;
    const float len = p.pos.length();
    if (len > 0.f) radial = p.pos * (1.f / len);
    const Vec2 tangential(-radial.y, radial.x);
    const Vec2 accel = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
    p.velocity = p.velocity + accel * dt;
    p.pos = p.pos + p.velocity * dt;
}

// The editor draws a particle of angle a on the opposite side of its origin (a + 180 degrees).
void ParticleSystem::moveRadius(Particle& p, float dt) {
    p.angle += p.turnRate * dt;
    p.radius += p.deltaRadius * dt;
    p.pos = Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
}

void ParticleSystem::emit(size_t count) {
    if (count == 0) return;
    Random& random = Engine::current().particleRandom();
    auto spread = [&random](float variance) {
        return variance * static_cast<float>(random.uniformReal() * 2.0 - 1.0);
    };
    auto spreadIfAny = [&spread](float variance) {
        return variance != 0.f ? spread(variance) : 0.f;
    };
    Vec2 origin;
    if (positionType_ == PositionType::Free) {
        origin = nodeToWorldTransform().apply({0.f, 0.f});
    } else if (positionType_ == PositionType::Relative) {
        origin = nodeToParentTransform().apply({0.f, 0.f});
    }
    const EmitterConfig& c = config_;
    for (size_t k = 0; k < count; ++k) {
        Particle p;
        p.origin = origin;
        p.pos.x = spread(c.sourcePositionVariance.x);
        p.pos.y = spread(c.sourcePositionVariance.y);
        const float life = std::max(0.f, c.life + spread(c.lifeVariance));
        p.timeToLive = life;
        const float angle = (c.angle + spread(c.angleVariance)) * kDegToRad;
        const bool radius = c.mode == EmitterConfig::Mode::Radius;
        const float speed = radius ? 0.f : c.speed + spread(c.speedVariance);
        const float startSize = std::max(0.f, c.startSize + spread(c.startSizeVariance));
        const float endSize = std::max(0.f, c.endSize + spread(c.endSizeVariance));
        const Color4F start{clamp01(c.startColor.r + spread(c.startColorVariance.r)),
                            clamp01(c.startColor.g + spread(c.startColorVariance.g)),
                            clamp01(c.startColor.b + spread(c.startColorVariance.b)),
                            clamp01(c.startColor.a + spread(c.startColorVariance.a))};
        const Color4F end{clamp01(c.endColor.r + spread(c.endColorVariance.r)),
                          clamp01(c.endColor.g + spread(c.endColorVariance.g)),
                          clamp01(c.endColor.b + spread(c.endColorVariance.b)),
                          clamp01(c.endColor.a + spread(c.endColorVariance.a))};
        const float rotStart = c.rotationStart + spread(c.rotationStartVariance);
        const float rotEnd = c.rotationEnd + spread(c.rotationEndVariance);
        const float perSecond = life > 0.f ? 1.f / life : 0.f;
        p.size = startSize;
        p.deltaSize = (endSize - startSize) * perSecond;
        p.color = start;
        p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                        (end.b - start.b) * perSecond, (end.a - start.a) * perSecond};
        p.rotation = rotStart;
        p.deltaRotation = (rotEnd - rotStart) * perSecond;
        if (radius) {
            // Radius particles circle the origin itself: the position variance is not used.
            p.angle = angle;
            p.turnRate = (c.rotatePerSecond + spread(c.rotatePerSecondVariance)) * kDegToRad;
            p.radius = c.startRadius + spread(c.startRadiusVariance);
            const float endRadius = c.endRadius + spread(c.endRadiusVariance);
            p.deltaRadius = (endRadius - p.radius) * perSecond;
            moveRadius(p, 0.f);
        } else {
            p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
            // Drawn only when they vary, so emitters without them keep their sequence.
            p.radialAccel = c.radialAccel + spreadIfAny(c.radialAccelVariance);
            p.tangentialAccel = c.tangentialAccel + spreadIfAny(c.tangentialAccelVariance);
            if (c.rotationIsDir) p.rotation = -angle / kDegToRad;
        }
        particles_.push_back(p);
    }
}

// Acts only when emission has stopped, the pool is empty and there is a parent to leave. Without a
// parent nothing is marked, so the check can succeed later. removalPosted_ keeps the following
// updates from posting again.
void ParticleSystem::finishIfDone() {
    if (!autoRemove_ || active_ || !particles_.empty() || removalPosted_ || !getParent()) return;
    removalPosted_ = true;
    // Not from inside our own timer: the removal may destroy this node.
    std::weak_ptr<Node> weak = weak_from_this();
    Engine::current().postToMainThread([weak] {
        if (auto node = weak.lock()) node->removeFromParent();
    });
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (empty_ || particles_.empty() || !texture_) return;
    const Size tex = texture_->size;
    if (tex.width <= 0.f || tex.height <= 0.f) return;
    const Rect src(0.f, 0.f, tex.width, tex.height);
    const float aspect = tex.height / tex.width;
    // Free and relative particles were emitted elsewhere: bring their origins into our space.
    AffineTransform toNode;
    if (positionType_ == PositionType::Free) {
        toNode = toWorld.inverse();
    } else if (positionType_ == PositionType::Relative) {
        toNode = parentToNodeTransform();
    }
    const float nodeAlpha = getOpacity() / 255.f;
    const Color3B tint = getColor();
    DrawParams params;
    params.blend = config_.blend;
    for (const Particle& p : particles_) {
        if (p.size <= 0.f) continue;
        const uint8_t opacity = toByte(p.color.a * nodeAlpha);
        if (opacity == 0) continue;
        Vec2 at = p.pos;
        if (config_.yFlipped) at.y = -at.y;
        if (positionType_ != PositionType::Grouped) at = at + toNode.apply(p.origin);
        params.toWorld = toWorld.concat(placeAt(at, p.rotation));
        params.opacity = opacity;
        params.tint = {toByte(p.color.r * tint.r / 255.f), toByte(p.color.g * tint.g / 255.f),
                       toByte(p.color.b * tint.b / 255.f)};
        const float w = p.size, h = p.size * aspect;
        renderer.drawTexture(*texture_, src, Rect(-w * 0.5f, -h * 0.5f, w, h), params);
    }
}

}  // namespace eng
