/*
 * Decodes a sound file through SDL_mixer and measures its loudness, peak, clipping and length.
 * Measuring opens the decoder first, and the mixer converts each loaded chunk to its output
 * format, so the buffer can be read directly as 16-bit samples. Failures come back as text.
 */
#include "assets/sound_decode.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace assets_test {

namespace {
constexpr int kRate = 44100;
}

// The static runs its setup once; a failure is kept too and returned on later calls without
// another try.
std::string openDecoder() {
    static const std::string why = [] {
        // Must come before SDL's audio starts; the dummy driver needs no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(SDL_GetError());
        Mix_Init(MIX_INIT_MP3);
        // Mono, 16 bits: every chunk is converted to this, so samples read as they are.
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) != 0) return std::string(Mix_GetError());
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        if (format != AUDIO_S16SYS) return std::string("the mixer would not take 16-bit samples");
        return std::string();
    }();
    return why;
}

SoundMeasure measureSound(const std::string& path) {
    SoundMeasure m;
    if (std::string why = openDecoder(); !why.empty()) {
        m.error = "no audio decoder: " + why;
        return m;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        m.error = Mix_GetError();
        return m;
    }
    const size_t n = chunk->alen / sizeof(int16_t);
    std::vector<int16_t> samples(n);
    std::memcpy(samples.data(), chunk->abuf, n * sizeof(int16_t));
    Mix_FreeChunk(chunk);
    double sum = 0;
    int peak = 0;
    size_t last = 0;
    for (size_t i = 0; i < n; ++i) {
        const int16_t s = samples[i];
        const int a = std::abs(static_cast<int>(s));
        // Above about 1% of full scale counts as heard; silence leaves this at 0.
        if (a > 327) last = i + 1;
        peak = std::max(peak, a);
        sum += double(s) * double(s);
        if (a >= 32767) ++m.clipped;
    }
    int rate = kRate, channels = 1;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Channels are interleaved: 44100 Hz in stereo makes 88200 samples a second.
    const double perSecond = double(rate) * double(std::max(1, channels));
    m.seconds = double(n) / perSecond;
    m.heardUntil = double(last) / perSecond;
    m.peak = peak / 32768.0;
    m.rms = n ? std::sqrt(sum / double(n)) / 32768.0 : 0;
    return m;
}

}  // namespace assets_test
