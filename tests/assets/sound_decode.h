// Decodes a sound file of the pack with SDL_mixer (on SDL's dummy audio driver) and measures
// it: length, peak, loudness and how many samples sit at full scale.
#pragma once

#include <string>

namespace assets_test {

struct SoundMeasure {
    std::string error;  // empty when the file decoded
    double seconds = 0;
    double heardUntil = 0;  // where the last sample above 1 % of full scale is (seconds)
    double peak = 0;        // 0..1 of full scale
    double rms = 0;         // 0..1 of full scale
    long clipped = 0;       // samples at full scale (an encoder's overs that the decoder cut)
};

// Decoding needs SDL's audio: opened for the process on first use. Empty when it can be
// opened, else why not.
std::string openDecoder();
SoundMeasure measureSound(const std::string& path);

}  // namespace assets_test
