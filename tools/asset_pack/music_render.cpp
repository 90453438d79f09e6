#include "music_render.h"

#include <cstdlib>
#include <filesystem>

#include "process.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// Debian's General MIDI soundfonts, the fuller one first (fluid-soundfont-gm, then the one the
// alternatives system points at, then timgm6mb-soundfont).
constexpr const char* kSoundfonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                       "/usr/share/sounds/sf2/default-GM.sf2",
                                       "/usr/share/sounds/sf2/TimGM6mb.sf2"};

std::string findSoundfont() {
    std::error_code ec;
    if (const char* chosen = std::getenv("GLIMMORA_SOUNDFONT"); chosen && *chosen)
        return fs::is_regular_file(chosen, ec) ? chosen : std::string();
    for (const char* path : kSoundfonts)
        if (fs::is_regular_file(path, ec)) return path;
    return {};
}

}  // namespace

bool MusicRenderer::find(std::string& missing) {
    abc2midi_ = Process::find("abc2midi");
    fluidsynth_ = Process::find("fluidsynth");
    soundfont_ = findSoundfont();
    if (abc2midi_.empty()) {
        missing = "abc2midi: Debian package abcmidi";
    } else if (fluidsynth_.empty()) {
        missing = "fluidsynth: Debian package fluidsynth";
    } else if (soundfont_.empty()) {
        missing = "a General MIDI soundfont: Debian package fluid-soundfont-gm";
    }
    if (!missing.empty()) return false;
    std::error_code ec;
    const auto canonical = fs::canonical(soundfont_, ec);
    const auto bytes = fs::file_size(soundfont_, ec);
    fingerprint_ = (ec ? soundfont_ : canonical.string()) + ":" + std::to_string(bytes);
    return true;
}

bool MusicRenderer::render(const std::string& abcFile, const std::string& tmp,
                           const std::string& wav, std::string& why) const {
    const std::string midi = tmp + ".mid";
    // -silent: no chatter; the tune's first X: number is the one rendered.
    if (!Process::run({abc2midi_, abcFile, "-o", midi, "-silent"}, &why)) return false;
    std::error_code ec;
    if (!fs::is_regular_file(midi, ec)) {
        why = "abc2midi wrote no MIDI file from " + abcFile;
        return false;
    }
    // No audio driver, no shell, no MIDI input: the file only, as fast as it renders.
    return Process::run({fluidsynth_, "-n", "-i", "-q", "-r", "44100", "-g", "0.5", "-T", "wav",
                         "-F", wav, soundfont_, midi},
                        &why);
}

}  // namespace pack
