// Bone maths: a bone's local transform is translate(x, y) * rotate(ccw) * scale(sx, sy), and
// its world transform is its parent's world times that. The skeleton's counter-clockwise
// degrees stay inside this file; the node's own rotation (clockwise) comes in through the
// node transform like for any other node.
#include "platform/skeleton/skeleton_node.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/render/renderer.h"

namespace eng {

namespace {

constexpr int kMaxTracks = 16;  // far more than any scene uses; bounds a bad index
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

AffineTransform localTransform(const BonePose& p) {
    const float r = p.rotation * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    // Counter-clockwise in a y-up space.
    return {cs * p.scaleX, sn * p.scaleX, -sn * p.scaleY, cs * p.scaleY, p.x, p.y};
}

Rect quadOf(const RegionAttachment& att) {
    return Rect(-att.width * 0.5f, -att.height * 0.5f, att.width, att.height);
}

}  // namespace

SkeletonNode::SkeletonNode() = default;
SkeletonNode::~SkeletonNode() = default;

std::shared_ptr<SkeletonNode> SkeletonNode::create(const std::string& jsonFile,
                                                   const std::string& atlasFile, float scale) {
    auto node = std::make_shared<SkeletonNode>();
    node->jsonFile_ = jsonFile;
    node->atlasFile_ = atlasFile;
    std::string error;
    node->data_ = SkeletonData::load(jsonFile, atlasFile, scale, error);
    if (!node->data_) {
        Engine::current().platform().log("Skeleton: cannot load %s with %s: %s", jsonFile.c_str(),
                                         atlasFile.c_str(), error.c_str());
        return node;
    }
    for (const BoneData& b : node->data_->bones()) {
        node->bones_.push_back(SkeletonBone{&b, b.setup, {}});
        node->setup_.push_back(b.setup);
    }
    node->shown_.assign(node->data_->slots().size(), nullptr);
    node->setToSetupPose();
    SkeletonNode* self = node.get();  // the timer dies with the node
    node->schedule(
        "skeleton.update", [self](float dt) { self->update(dt); }, 0.f);
    return node;
}

// ---- tracks ----

SkeletonNode::Track* SkeletonNode::track(int index, bool create) {
    if (index < 0 || index >= kMaxTracks) return nullptr;
    const size_t i = static_cast<size_t>(index);
    if (i >= tracks_.size()) {
        if (!create) return nullptr;
        tracks_.resize(i + 1);
    }
    return &tracks_[i];
}

const SkeletonNode::Track* SkeletonNode::track(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
    return &tracks_[static_cast<size_t>(index)];
}

void SkeletonNode::setAnimation(int index, const std::string& name, bool loop) {
    if (!data_) return;  // the failed load has said so already
    const Animation* anim = data_->findAnimation(name);
    Track* t = anim ? track(index, true) : nullptr;
    if (!t) {
        Engine::current().platform().log("Skeleton: no animation \"%s\" for track %d", name.c_str(),
                                         index);
        return;
    }
    t->queue.clear();
    t->current = Entry{anim, loop, 0.f, 0.f};
    applyPose();
}

void SkeletonNode::addAnimation(int index, const std::string& name, bool loop, float delay) {
    if (!data_) return;
    const Animation* anim = data_->findAnimation(name);
    Track* t = anim ? track(index, true) : nullptr;
    if (!t) {
        Engine::current().platform().log("Skeleton: no animation \"%s\" for track %d", name.c_str(),
                                         index);
        return;
    }
    if (!t->current.animation) {
        t->current = Entry{anim, loop, 0.f, 0.f};
        applyPose();
        return;
    }
    t->queue.push_back(Entry{anim, loop, 0.f, delay});
}

void SkeletonNode::clearTracks() {
    tracks_.clear();
}

void SkeletonNode::clearTrack(int index) {
    if (Track* t = track(index, false)) *t = Track{};
}

std::string SkeletonNode::getCurrentAnimationName(int index) const {
    const Track* t = track(index);
    return t && t->current.animation ? t->current.animation->name() : std::string();
}

float SkeletonNode::getTrackTime(int index) const {
    const Track* t = track(index);
    return t && t->current.animation ? t->current.time : 0.f;
}

std::vector<std::string> SkeletonNode::getAnimationNames() const {
    std::vector<std::string> names;
    if (data_) {
        for (const Animation& a : data_->animations()) names.push_back(a.name());
    }
    return names;
}

void SkeletonNode::advance(Track& t, float dt) {
    if (!t.current.animation) return;
    t.current.time += dt;
    while (!t.queue.empty()) {
        const float duration = t.current.animation->duration();
        float start = t.queue.front().delay;
        if (start <= 0.f) {
            // The end of the current run: its end, or the end of the loop in progress.
            start = duration;
            if (t.current.loop && duration > 0.f) {
                const float loops = std::floor((t.current.time - dt) / duration) + 1.f;
                start = std::max(1.f, loops) * duration;
            }
        }
        if (t.current.time < start) break;
        const float over = t.current.time - start;
        t.current = t.queue.front();
        t.current.time = over;
        t.queue.pop_front();
    }
}

void SkeletonNode::update(float dt) {
    if (!data_) return;
    const float step = dt * timeScale_;
    for (Track& t : tracks_) advance(t, step);
    applyPose();
}

// ---- pose ----

void SkeletonNode::applyPose() {
    if (!data_) return;
    std::vector<BonePose> pose = setup_;
    for (const Track& t : tracks_) {
        const Entry& e = t.current;
        if (!e.animation) continue;
        const float duration = e.animation->duration();
        float time = std::max(0.f, e.time);
        // A finished one-shot animation holds its last pose.
        time = e.loop && duration > 0.f ? std::fmod(time, duration) : std::min(time, duration);
        e.animation->apply(time, setup_, pose);
    }
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].pose = pose[i];
    updateWorldTransforms();
}

void SkeletonNode::updateWorldTransforms() {
    for (SkeletonBone& b : bones_) {
        const AffineTransform local = localTransform(b.pose);
        const int parent = b.data->parent;
        // Parents come before their children, so theirs is already up to date.
        b.world = parent < 0 ? local : bones_[static_cast<size_t>(parent)].world.concat(local);
    }
}

void SkeletonNode::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void SkeletonNode::setBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].pose = setup_[i];
    updateWorldTransforms();
}

void SkeletonNode::setSlotsToSetupPose() {
    if (!data_) return;
    const auto& slots = data_->slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto it = slots[i].attachments.find(slots[i].attachment);
        shown_[i] = it == slots[i].attachments.end() ? nullptr : &it->second;
    }
}

bool SkeletonNode::setAttachment(const std::string& slot, const std::string& attachment) {
    if (!data_) return false;
    const int index = data_->findSlot(slot);
    if (index < 0) return false;
    const SlotData& s = data_->slots()[static_cast<size_t>(index)];
    if (attachment.empty()) {
        shown_[static_cast<size_t>(index)] = nullptr;
        return true;
    }
    const auto it = s.attachments.find(attachment);
    if (it == s.attachments.end()) return false;
    shown_[static_cast<size_t>(index)] = &it->second;
    return true;
}

const SkeletonBone* SkeletonNode::findBone(const std::string& name) const {
    if (!data_) return nullptr;
    const int index = data_->findBone(name);
    return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

AffineTransform SkeletonNode::attachmentTransform(size_t slot, const RegionAttachment& att) const {
    const size_t bone = data_->slots()[slot].bone;
    return bones_[bone].world.concat(localTransform(att.placement));
}

// ---- box and drawing ----

Rect SkeletonNode::getBoundingBox() const {
    const AffineTransform toParent = nodeToParentTransform();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (size_t i = 0; i < shown_.size(); ++i) {
        if (!shown_[i]) continue;
        const AffineTransform m = toParent.concat(attachmentTransform(i, *shown_[i]));
        const Rect q = quadOf(*shown_[i]);
        for (const Vec2 corner : {Vec2(q.minX(), q.minY()), Vec2(q.maxX(), q.minY()),
                                  Vec2(q.minX(), q.maxY()), Vec2(q.maxX(), q.maxY())}) {
            const Vec2 p = m.apply(corner);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        any = true;
    }
    if (!any) {
        const Vec2 at = toParent.apply({0.f, 0.f});
        return Rect(at.x, at.y, 0.f, 0.f);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void SkeletonNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!data_) return;
    const auto& pages = data_->pageTextures();
    for (size_t i = 0; i < shown_.size(); ++i) {
        const RegionAttachment* att = shown_[i];
        if (!att || att->page >= pages.size() || !pages[att->page]) continue;
        DrawParams params;
        params.toWorld = toWorld.concat(attachmentTransform(i, *att));
        params.opacity = getOpacity();
        params.tint = getColor();
        renderer.drawTexture(*pages[att->page], att->src, quadOf(*att), params);
    }
}

}  // namespace eng
