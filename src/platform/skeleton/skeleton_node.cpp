// Tracks, events and the pose. Every frame starts from the setup pose (bones, slot colours,
// draw order, constraint mixes, no deformation); the tracks' animations write over it in track
// order; attachments alone are state, kept as last set. Events are gathered while the tracks
// advance and handed to the listener once the pose is complete.
#include "platform/skeleton/skeleton_node.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace eng {

namespace {

constexpr int kMaxTracks = 16;  // far more than any scene uses; bounds a bad index

}  // namespace

SkeletonNode::SkeletonNode() {
    addKind(kKind);
}
SkeletonNode::~SkeletonNode() = default;

// A failed load still returns a node, never null: it has no data_ and no update timer, so the
// methods that touch the data test data_ first.
std::shared_ptr<SkeletonNode> SkeletonNode::create(const std::string& jsonFile,
                                                   const std::string& atlasFile, float scale) {
    auto node = std::make_shared<SkeletonNode>();
    node->jsonFile_ = jsonFile;
    node->atlasFile_ = atlasFile;
    std::string error, skipped;
    Platform& platform = Engine::current().platform();
    node->data_ = SkeletonData::load(jsonFile, atlasFile, scale, error, &skipped);
    if (!node->data_) {
        platform.log("Skeleton: cannot load %s with %s: %s", jsonFile.c_str(), atlasFile.c_str(),
                     error.c_str());
        return node;
    }
    if (!skipped.empty()) {
        platform.log("Skeleton: %s: not drawn or not applied: %s", jsonFile.c_str(),
                     skipped.c_str());
    }
    const SkeletonData& d = *node->data_;
    for (const BoneData& b : d.bones()) {
        // Each bone points at its BoneData inside *data_, which the node keeps alive by holding
        // data_.
        node->bones_.push_back(SkeletonBone{&b, b.setup, {}});
        node->setup_.push_back(b.setup);
    }
    const size_t slots = d.slots().size();
    node->shown_.assign(slots, nullptr);
    node->posed_.resize(slots);
    PoseState& s = node->state_;
    // These arrays are sized once here, one entry per bone, slot or constraint. applyPose and the
    // setup functions index them unchecked, so the sizing has to come before setToSetupPose.
    s.bones = node->setup_;
    s.slotColors.resize(slots);
    s.attachmentNames.resize(slots);
    s.drawOrder.resize(slots);
    s.deform.resize(slots);
    s.ik.resize(d.ikConstraints().size());
    s.transforms.resize(d.transformConstraints().size());
    node->dirty_.resize(d.bones().size());
    node->setToSetupPose();
    SkeletonNode* self = node.get();  // the timer dies with the node
    node->schedule(
        "skeleton.update", [self](float dt) { self->update(dt); }, 0.f);
    return node;
}

// ---- tracks ----

SkeletonNode::Track* SkeletonNode::track(int index, bool create) {
    // An index below 0 or above 15 gives null even with create set, and the callers report that
    // like an unknown animation.
    if (index < 0 || index >= kMaxTracks) return nullptr;
    const size_t i = static_cast<size_t>(index);
    if (i >= tracks_.size()) {
        if (!create) return nullptr;
        // Growing fills the gap with empty tracks: asking for track 3 on an empty list makes 0 to
        // 3, and advance and applyPose skip those without an animation. It can also move the
        // tracks, so a Track pointer must not be held across it.
        tracks_.resize(i + 1);
    }
    return &tracks_[i];
}

const SkeletonNode::Track* SkeletonNode::track(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
    return &tracks_[static_cast<size_t>(index)];
}

void SkeletonNode::setAnimation(int index, const std::string& name, bool loop) {
    // A pose still owed from the last update is applied before the tracks change. Attachments
    // persist from pose to pose, so an attachment key the old animation had just reached would
    // otherwise be lost.
    catchUpPose();
    if (!data_) return;  // the failed load has said so already
    const Animation* anim = data_->findAnimation(name);
    Track* t = anim ? track(index, true) : nullptr;
    if (!t) {
        Engine::current().platform().log("Skeleton: no animation \"%s\" for track %d", name.c_str(),
                                         index);
        return;
    }
    // Whatever was queued goes with the animation it was waiting for. The new entry starts at time
    // 0 and is posed at once, without waiting for the next update.
    t->queue.clear();
    t->current = Entry{anim, loop, 0.f, 0.f};
    applyPose();
}

// A delay above 0 is counted on the clock of the entry before it, from that entry's start; 0 or
// less means when that entry's run ends. On an idle track the animation starts at once and the
// delay is not used.
void SkeletonNode::addAnimation(int index, const std::string& name, bool loop, float delay) {
    catchUpPose();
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

// The pose stays as it is until the next update; after that bones, colours and draw order fall
// back to setup while attachments stay as last set.
void SkeletonNode::clearTracks() {
    catchUpPose();
    tracks_.clear();
}

void SkeletonNode::clearTrack(int index) {
    catchUpPose();
    if (Track* t = track(index, false)) *t = Track{};
}

std::string SkeletonNode::getCurrentAnimationName(int index) const {
    const Track* t = track(index);
    return t && t->current.animation ? t->current.animation->name() : std::string();
}

// The time is not wrapped: a looping 2 s animation that has played for 5 s reports 5.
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

void SkeletonNode::advance(int index, Track& t, float dt) {
    if (!t.current.animation) return;
    float from = t.current.time;
    t.current.time += dt;
    // One long step may pass through several queued entries, so this repeats until the front one
    // is not yet due. Each turn removes an entry, so it ends even when durations are 0.
    while (!t.queue.empty()) {
        const float duration = t.current.animation->duration();
        float start = t.queue.front().delay;
        if (start <= 0.f) {
            // The end of the current run: its end, or the end of the loop in progress.
            start = duration;
            if (t.current.loop && duration > 0.f) {
                // The loop in progress is judged by the time before this step. With a duration of
                // 2 and a step from 5.9 to 6.1, floor(2.95) + 1 = 3 gives a start of 6, which has
                // been reached; judged by 6.1 it would be 8, and the switch would keep slipping.
                // After a hand-over in the same step, time - dt can be negative, hence the minimum
                // of one loop.
                const float loops = std::floor((t.current.time - dt) / duration) + 1.f;
                start = std::max(1.f, loops) * duration;
            }
        }
        if (t.current.time < start) break;
        collectEvents(index, t.current, from, start);
        // The overshoot carries over, so the next entry does not lose the part of the step left
        // after its start: due at 6 and reached at 6.1, it begins at 0.1. Its events are then
        // gathered from 0.
        const float over = t.current.time - start;
        t.current = t.queue.front();
        t.current.time = over;
        t.queue.pop_front();
        from = 0;
    }
    collectEvents(index, t.current, from, t.current.time);
}

// Keys in [from, to) of the entry's own time; a loop wrap also takes the keys at the very end.
// However far one step jumps, each key is reported at most twice.
void SkeletonNode::collectEvents(int index, const Entry& e, float from, float to) {
    const Animation* a = e.animation;
    if (!a || a->events.empty() || to <= from) return;
    // Only pointers are stored; the animation belongs to data_, which the node holds until the
    // events are fired.
    const auto add = [&](const EventKey& k) { pending_.push_back(Pending{index, a, &k}); };
    const float d = a->duration();
    if (!e.loop || d <= 0.f) {
        a->eventsBetween(from, to, false, add);
        return;
    }
    const float loopsBefore = std::floor(from / d), loopsAfter = std::floor(to / d);
    // Both ends become times within a loop. With d = 2, going from 1.5 to 2.5 crosses one wrap and
    // gives lo = 1.5 and hi = 0.5, so the keys from 1.5 through the end are taken, then those from
    // 0 up to 0.5.
    const float lo = from - loopsBefore * d, hi = to - loopsAfter * d;
    if (loopsBefore == loopsAfter) {
        a->eventsBetween(lo, hi, false, add);
        return;
    }
    a->eventsBetween(lo, d, true, add);
    // Whole loops skipped in between count as a single pass, however many there were, so a long
    // stall does not flood the listener.
    if (loopsAfter - loopsBefore > 1.f) a->eventsBetween(0.f, d, true, add);
    a->eventsBetween(0.f, hi, false, add);
}

void SkeletonNode::fireEvents() {
    if (pending_.empty()) return;
    if (!listener_) {
        // Without a listener the events are dropped, so they neither pile up nor reach one set
        // later.
        pending_.clear();
        return;
    }
    // The listener may drop the last reference to us, or start other animations.
    std::shared_ptr<Node> keep = shared_from_this();
    // The list is moved out first, so events gathered while the listener runs go into a fresh
    // pending_ and leave this loop undisturbed. The explicit clear is needed because a moved-from
    // vector has no guaranteed content.
    const std::vector<Pending> events = std::move(pending_);
    pending_.clear();
    // Called through a copy, since the listener may replace listener_ while it is running.
    const EventListener listener = listener_;
    for (const Pending& p : events) {
        SkeletonEvent e;
        e.track = p.track;
        e.animation = p.animation->name();
        e.name = p.key->data->name;
        e.time = p.key->time;
        e.intValue = p.key->intValue;
        e.floatValue = p.key->floatValue;
        e.stringValue = p.key->stringValue;
        e.audio = p.key->data->audio;
        e.volume = p.key->volume;
        e.balance = p.key->balance;
        listener(*this, e);
    }
}

void SkeletonNode::update(float dt) {
    if (!data_) return;
    const float step = dt * timeScale_;
    for (size_t i = 0; i < tracks_.size(); ++i) advance(static_cast<int>(i), tracks_[i], step);
    // The pose is only marked as due; catchUpPose works it out when something needs it, so several
    // updates in a row cost one pose. Events fire after every track has advanced, because a
    // listener that starts an animation may resize tracks_, which the loop above is walking.
    posePending_ = true;
    fireEvents();
}

// ---- pose ----

float SkeletonNode::sampleTime(const Entry& e) const {
    const float duration = e.animation->duration();
    const float time = std::max(0.f, e.time);
    // A finished one-shot animation holds its last pose.
    return e.loop && duration > 0.f ? std::fmod(time, duration) : std::min(time, duration);
}

void SkeletonNode::catchUpPose() const {
    // Logically const: the pose is what the tracks say; this only brings it up to date.
    if (posePending_) const_cast<SkeletonNode*>(this)->applyPose();
}

void SkeletonNode::applyPose() {
    posePending_ = false;
    if (!data_) return;
    const SkeletonData& d = *data_;
    PoseState& s = state_;
    // Starting from setup matters because the tracks write only what they have keys for; without
    // the reset, values from an animation that has ended would linger.
    s.bones = setup_;
    for (size_t i = 0; i < d.slots().size(); ++i) {
        s.slotColors[i] = d.slots()[i].color;
        s.attachmentNames[i] = nullptr;
        s.drawOrder[i] = i;
        s.deform[i].clear();
    }
    for (size_t i = 0; i < s.ik.size(); ++i) s.ik[i] = d.ikConstraints()[i].setup;
    for (size_t i = 0; i < s.transforms.size(); ++i)
        s.transforms[i] = d.transformConstraints()[i].setup;
    // Attachments are settled over all tracks before anything else, since the second pass is
    // handed shown_ and must see the final choice.
    for (const Track& t : tracks_) {
        if (t.current.animation) t.current.animation->applyAttachments(sampleTime(t.current), s);
    }
    for (size_t i = 0; i < shown_.size(); ++i) {
        const std::string* name = s.attachmentNames[i];
        // A null name means no track had a key for the slot, so it keeps what it shows. A pointer
        // to an empty string is a key that hides the attachment.
        if (!name) continue;
        // A key naming what the skin lacks shows nothing, as the editor does.
        bool known = false;
        shown_[i] = name->empty() ? nullptr : lookUp(i, *name, known);
    }
    for (const Track& t : tracks_) {
        if (t.current.animation)
            t.current.animation->apply(sampleTime(t.current), setup_, shown_, s);
    }
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].pose = s.bones[i];
    // World transforms come before the meshes, whose vertices are computed from them.
    updateWorldTransforms();
    poseMeshes();
}

void SkeletonNode::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// This lasts only until the next pose from the tracks, which writes the bones again. Slots are
// untouched, but the meshes hang on the bones and are posed anew.
void SkeletonNode::setBonesToSetupPose() {
    catchUpPose();
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].pose = setup_[i];
    if (!data_) return;
    for (size_t i = 0; i < state_.ik.size(); ++i) state_.ik[i] = data_->ikConstraints()[i].setup;
    for (size_t i = 0; i < state_.transforms.size(); ++i) {
        state_.transforms[i] = data_->transformConstraints()[i].setup;
    }
    updateWorldTransforms();
    poseMeshes();
}

void SkeletonNode::setSlotsToSetupPose() {
    catchUpPose();
    if (!data_) return;
    const auto& slots = data_->slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        bool known = false;
        shown_[i] = slots[i].attachment.empty() ? nullptr : lookUp(i, slots[i].attachment, known);
        state_.slotColors[i] = slots[i].color;
        state_.drawOrder[i] = i;
        state_.deform[i].clear();
    }
    poseMeshes();
}

// The chosen skin is searched before the default one. known separates a missing entry from one
// that exists but is not drawn: the latter returns null with known true, and ends the search so
// the default skin's entry does not show through. Needs data_.
const Attachment* SkeletonNode::lookUp(size_t slot, const std::string& name, bool& known) const {
    known = false;
    for (const Skin* skin : {skin_, data_->defaultSkin()}) {
        if (!skin) continue;
        const auto it = skin->attachments.find({slot, name});
        if (it != skin->attachments.end()) {
            known = true;
            return it->second;
        }
    }
    return nullptr;
}

bool SkeletonNode::setAttachment(const std::string& slot, const std::string& attachment) {
    catchUpPose();
    if (!data_) return false;
    const int index = data_->findSlot(slot);
    if (index < 0) return false;
    const size_t i = static_cast<size_t>(index);
    if (attachment.empty()) {
        shown_[i] = nullptr;  // what was posed for the slot is no longer read
        return true;
    }
    bool known = false;
    const Attachment* a = lookUp(i, attachment, known);
    // An unknown name leaves the slot as it was and returns false; a known but undrawn one empties
    // the slot and returns true.
    if (!known) return false;
    shown_[i] = a;
    poseSlotMesh(i);
    return true;
}

// An empty name leaves only the default skin; an unknown one changes nothing and returns false.
bool SkeletonNode::setSkin(const std::string& name) {
    catchUpPose();
    if (!data_) return false;
    const Skin* skin = name.empty() ? nullptr : data_->findSkin(name);
    if (!name.empty() && !skin) return false;
    skin_ = skin;
    for (size_t i = 0; i < shown_.size(); ++i) {
        bool known = false;
        // A slot showing nothing tries its setup attachment, so one that only the new skin has can
        // appear, and a slot emptied earlier can be filled again. A name found in neither skin
        // keeps the attachment already shown.
        const std::string& current = shown_[i] ? shown_[i]->name : data_->slots()[i].attachment;
        if (current.empty()) continue;
        const Attachment* a = lookUp(i, current, known);
        if (known) shown_[i] = a;
    }
    poseMeshes();
    return true;
}

// The result points into the node's own bones. A pointer kept across updates shows the new pose
// only once something has applied it.
const SkeletonBone* SkeletonNode::findBone(const std::string& name) const {
    catchUpPose();
    if (!data_) return nullptr;
    const int index = data_->findBone(name);
    return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

Color4F SkeletonNode::getSlotColor(const std::string& slot) const {
    catchUpPose();
    const int i = data_ ? data_->findSlot(slot) : -1;
    return i < 0 ? Color4F{} : state_.slotColors[static_cast<size_t>(i)];
}

// Empty for an unknown slot as well as for one that shows nothing.
std::string SkeletonNode::getAttachmentName(const std::string& slot) const {
    catchUpPose();
    const int i = data_ ? data_->findSlot(slot) : -1;
    const Attachment* a = i < 0 ? nullptr : shown_[static_cast<size_t>(i)];
    return a ? a->name : std::string();
}

// Slot names in the order draw goes through them, so later ones land on top.
std::vector<std::string> SkeletonNode::getDrawOrder() const {
    catchUpPose();
    std::vector<std::string> names;
    if (!data_) return names;
    for (const size_t i : state_.drawOrder) names.push_back(data_->slots()[i].name);
    return names;
}

}  // namespace eng
