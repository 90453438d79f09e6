// The one place sound meets SDL: SDL2_mixer chunks for effects, a Mix_Music for the music.
// Natively SDL2_mixer is opened when the first audio starts, not with the program: it brings
// some sixty libraries (its decoders and synthesisers) whose loading was most of the program's
// start, and headless runs never play a sound. The browser build links it in.
#include "platform/audio/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <type_traits>

#include "platform/services/asset_limits.h"
#include "platform/services/platform.h"
#include "platform/services/regular_file.h"

namespace eng {

namespace {
constexpr int kChannels = 32;

// SDL keeps per-thread state (its error text) until SDL_Quit; once the last subsystem is down,
// quit fully so nothing is left behind.
void quitAudioSubsystem() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}
int mixVolume(float v) {
    return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

// The SDL2_mixer calls the game makes.
struct Mixer {
    std::string error;  // empty: loaded
    int (*init)(int) = nullptr;
    void (*quit)() = nullptr;
    int (*openAudio)(int, Uint16, int, int) = nullptr;
    void (*closeAudio)() = nullptr;
    int (*allocateChannels)(int) = nullptr;
    Mix_Chunk* (*loadWav)(SDL_RWops*, int) = nullptr;
    void (*freeChunk)(Mix_Chunk*) = nullptr;
    Mix_Music* (*loadMusic)(SDL_RWops*, int) = nullptr;
    void (*freeMusic)(Mix_Music*) = nullptr;
    int (*playChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*haltChannel)(int) = nullptr;
    int (*volume)(int, int) = nullptr;
    int (*playMusic)(Mix_Music*, int) = nullptr;
    int (*haltMusic)() = nullptr;
    void (*pauseMusic)() = nullptr;
    void (*resumeMusic)() = nullptr;
    int (*volumeMusic)(int) = nullptr;
};

#ifndef __EMSCRIPTEN__
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

template <typename F>
void bind(void* library, const char* name, F& to, std::string& error) {
    to = reinterpret_cast<F>(dlsym(library, name));
    if (!to && error.empty()) error = std::string(kMixerLibrary) + " has no " + name;
}
#endif

Mixer loadMixer() {
    Mixer m;
#ifdef __EMSCRIPTEN__
#define GLIMMORA_MIX(field, name) m.field = name
#else
    // Kept for the process's life: the mixer's threads and decoders live in it.
    void* lib = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        m.error = why ? why : "cannot load " + std::string(kMixerLibrary);
        return m;
    }
    // The header's declaration checks each pointer's type.
#define GLIMMORA_MIX(field, name)                                      \
    static_assert(std::is_same_v<decltype(m.field), decltype(&name)>); \
    bind(lib, #name, m.field, m.error)
#endif
    GLIMMORA_MIX(init, Mix_Init);
    GLIMMORA_MIX(quit, Mix_Quit);
    GLIMMORA_MIX(openAudio, Mix_OpenAudio);
    GLIMMORA_MIX(closeAudio, Mix_CloseAudio);
    GLIMMORA_MIX(allocateChannels, Mix_AllocateChannels);
    GLIMMORA_MIX(loadWav, Mix_LoadWAV_RW);
    GLIMMORA_MIX(freeChunk, Mix_FreeChunk);
    GLIMMORA_MIX(loadMusic, Mix_LoadMUS_RW);
    GLIMMORA_MIX(freeMusic, Mix_FreeMusic);
    GLIMMORA_MIX(playChannelTimed, Mix_PlayChannelTimed);
    GLIMMORA_MIX(haltChannel, Mix_HaltChannel);
    GLIMMORA_MIX(volume, Mix_Volume);
    GLIMMORA_MIX(playMusic, Mix_PlayMusic);
    GLIMMORA_MIX(haltMusic, Mix_HaltMusic);
    GLIMMORA_MIX(pauseMusic, Mix_PauseMusic);
    GLIMMORA_MIX(resumeMusic, Mix_ResumeMusic);
    GLIMMORA_MIX(volumeMusic, Mix_VolumeMusic);
#undef GLIMMORA_MIX
    return m;
}

// Loaded once, on the first audio's start; read only after.
const Mixer& mix() {
    static const Mixer m = loadMixer();
    return m;
}
}  // namespace

struct SdlAudio::Chunk {
    Mix_Chunk* chunk = nullptr;  // null: the file could not be read, stay silent
    ~Chunk() {
        if (chunk) mix().freeChunk(chunk);
    }
};

struct SdlAudio::Music {
    std::string bytes;  // the file: SDL_mixer streams the music from it while it plays
    Mix_Music* music = nullptr;
    ~Music() {
        if (music) mix().freeMusic(music);
    }
};

SdlAudio::SdlAudio(EventLog& events, std::string assetRoot, Platform* log)
    : RecordingAudio(events, assetRoot), root_(std::move(assetRoot)), log_(log) {
    if (!mix().error.empty()) {
        if (log_)
            log_->log("audio: cannot load SDL2_mixer (%s); the game stays silent",
                      mix().error.c_str());
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (log_) log_->log("audio: no audio device (%s); the game stays silent", SDL_GetError());
        quitAudioSubsystem();
        return;
    }
    mix().init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix().openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (log_)
            log_->log("audio: cannot open the mixer (%s); the game stays silent", SDL_GetError());
        quitAudioSubsystem();
        return;
    }
    open_ = true;
    channelOwner_.assign(static_cast<size_t>(mix().allocateChannels(kChannels)), 0);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    mix().haltChannel(-1);
    mix().haltMusic();
    // Chunks and music must go before the mixer closes.
    chunks_.clear();
    music_.reset();
    mix().closeAudio();
    mix().quit();
    quitAudioSubsystem();
}

void SdlAudio::logOnce(const std::string& file, const char* what, const std::string& why) {
    if (!reported_.insert(file).second || !log_) return;
    log_->log("audio: cannot read %s \"%s\" (%s); it stays silent", what, file.c_str(),
              why.empty() ? SDL_GetError() : why.c_str());
}

SdlAudio::Chunk* SdlAudio::chunkFor(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) {
        auto chunk = std::make_shared<Chunk>();
        const FileBytes bytes = readRegularFile(root_ + file, kMaxSoundFileBytes);
        // The stream is ours to close: SDL_mixer leaks it when it cannot decode the file.
        if (SDL_RWops* rw = bytes.ok ? SDL_RWFromConstMem(bytes.bytes.data(),
                                                          static_cast<int>(bytes.bytes.size()))
                                     : nullptr) {
            chunk->chunk = mix().loadWav(rw, 0);
            SDL_RWclose(rw);
        }
        if (!chunk->chunk) logOnce(file, "sound", bytes.error);
        it = chunks_.emplace(file, std::move(chunk)).first;
    }
    return it->second.get();
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = RecordingAudio::playEffect(file, loop);
    if (!open_) return id;
    Chunk* chunk = chunkFor(resolve(file));
    if (!chunk->chunk) return id;
    const int channel = mix().playChannelTimed(-1, chunk->chunk, loop ? -1 : 0, -1);
    if (channel < 0 || static_cast<size_t>(channel) >= channelOwner_.size()) return id;
    mix().volume(channel, mixVolume(effectsVolume_));
    channelOwner_[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    RecordingAudio::stopEffect(id);
    if (!open_ || id == 0) return;
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch) {
        // A channel that finished may since carry another effect: only stop our own.
        if (channelOwner_[ch] == id) {
            mix().haltChannel(static_cast<int>(ch));
            channelOwner_[ch] = 0;
        }
    }
}

void SdlAudio::stopAllEffects() {
    RecordingAudio::stopAllEffects();
    if (!open_) return;
    mix().haltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    RecordingAudio::playBackgroundMusic(file, loop);
    musicFile_ = file;
    musicLoop_ = loop;
    startMusic();
}

void SdlAudio::retryUnread() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second->chunk)
            ++it;
        else
            it = chunks_.erase(it);
    }
    if (!open_ || !music_ || music_->music || !musicPlaying_) return;
    startMusic();
    if (musicPaused_ && music_->music) mix().pauseMusic();
}

void SdlAudio::startMusic() {
    if (!open_) return;
    const std::string& file = musicFile_;
    mix().haltMusic();
    music_ = std::make_shared<Music>();
    FileBytes bytes = readRegularFile(root_ + resolve(file), kMaxSoundFileBytes);
    if (bytes.ok) {
        music_->bytes = std::move(bytes.bytes);
        // Closed by SDL_mixer with the music, or at once when it cannot decode it.
        if (SDL_RWops* rw =
                SDL_RWFromConstMem(music_->bytes.data(), static_cast<int>(music_->bytes.size())))
            music_->music = mix().loadMusic(rw, 1);
    }
    if (!music_->music) {
        logOnce(file, "music", bytes.error);
        return;
    }
    mix().volumeMusic(mixVolume(musicVolume_));
    mix().playMusic(music_->music, musicLoop_ ? -1 : 1);
}

void SdlAudio::stopBackgroundMusic() {
    RecordingAudio::stopBackgroundMusic();
    if (open_) mix().haltMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    RecordingAudio::pauseBackgroundMusic();
    if (open_) mix().pauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    RecordingAudio::resumeBackgroundMusic();
    if (open_) mix().resumeMusic();
}

void SdlAudio::setEffectsVolume(float v) {
    RecordingAudio::setEffectsVolume(v);
    if (open_) mix().volume(-1, mixVolume(effectsVolume_));  // what plays now, and later
}

void SdlAudio::setBackgroundMusicVolume(float v) {
    RecordingAudio::setBackgroundMusicVolume(v);
    if (open_) mix().volumeMusic(mixVolume(musicVolume_));
}

}  // namespace eng
