// Reads and writes of the game's settings keys through the current engine's store.
#include "app/saved_keys.h"

#include <cstdio>

#include "platform/engine.h"

namespace glimmora {

namespace {

// Turns typed key descriptions into calls on the current engine's settings store. The key's type
// picks the overload, and with it the integer, bool or float accessor; a load also hands over the
// key's own default. The store is looked up on each call, so after a new engine takes over, reads
// and writes go to its store.
eng::SettingsStore& store() {
    return eng::Engine::current().store();
}

}  // namespace

std::string LevelKey::name(int level) const {
    char buf[64];
    // The format must contain exactly one %d, because level is the sole argument: kIsHint with
    // level 7 gives "isHint7". A name longer than 63 characters would be cut to fit buf.
    std::snprintf(buf, sizeof buf, format, level);
    return buf;
}

std::string StarCountKey(int level) {
    return kStarCount.name(level);
}
std::string isHintKey(int level) {
    return kIsHint.name(level);
}

int32_t load(const SavedKey<int32_t>& key) {
    return store().getIntegerForKey(key.name, key.def);
}
bool load(const SavedKey<bool>& key) {
    return store().getBoolForKey(key.name, key.def);
}
float load(const SavedKey<float>& key) {
    return store().getFloatForKey(key.name, key.def);
}
int32_t load(const LevelKey& key, int level) {
    return store().getIntegerForKey(key.name(level), key.def);
}

void save(const SavedKey<int32_t>& key, int32_t value) {
    store().setIntegerForKey(key.name, value);
    store().flush();
}
void save(const SavedKey<bool>& key, bool value) {
    store().setBoolForKey(key.name, value);
    store().flush();
}
void save(const SavedKey<float>& key, float value) {
    store().setFloatForKey(key.name, value);
    store().flush();
}
void save(const LevelKey& key, int level, int32_t value) {
    store().setIntegerForKey(key.name(level), value);
    store().flush();
}

void saveWithoutFlush(const SavedKey<bool>& key, bool value) {
    store().setBoolForKey(key.name, value);
}

}  // namespace glimmora
