/*
 * Makes the MP3 files of the pack from a tab-separated list by running espeak-ng for speech and
 * sox for everything else. build() reads the list, checks that the tools work, then handles the
 * entries in parallel: a cache key decides whether a sound must be made, and makeOne() sends it to
 * voice() or synth(). Music and effects meet in one form, a list of sox segments that synth()
 * renders one by one and joins. Results grow in a work folder and are moved into place when
 * finished. A sound that fails is reported but does not stop the others.
 */
#include "sound_pack.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "process.h"
#include "work_pool.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// Bump when the way sounds are made changes, so cached ones are made again.
constexpr const char* kSoundVersion = "sounds-3";
// A bright, friendly voice for the customers.
const std::vector<std::string> kVoiceArgs = {"-v", "en-us+f4", "-s", "150",
                                             "-p", "72",       "-a", "160"};

// Splits at runs of white space and yields no empty words. Quotes have no meaning here, so one sox
// argument cannot contain a space.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Unlike words(), this keeps empty fields in the middle, so columns hold their place: "a,,b" gives
// three parts. An empty field at the very end is dropped, and "a," gives one.
std::vector<std::string> splitFields(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

std::string fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", double(v));
    return buf;
}

// Frequency of a note name such as "C5", "F#4" or "Bb2".
bool noteFrequency(const std::string& note, float& hz) {
    // Semitones above C, indexed by letter from A. Octave numbers change at C, which is why A and
    // B have the largest values.
    static const int offsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return false;
    int semis = offsets[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        ++semis, ++i;
    else if (note[i] == 'b')
        --semis, ++i;
    if (i >= note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return false;
    const int octave = note[i] - '0';
    // Distance in semitones from A4, which is 440 Hz and lies 9 above C4. For "F#4": 0 + 6 - 9 =
    // -3, about 370 Hz; for "C5": 12 + 0 - 9 = 3, about 523 Hz.
    const int fromA4 = (octave - 4) * 12 + semis - 9;
    hz = 440.f * std::pow(2.f, float(fromA4) / 12.f);
    return true;
}

// Seconds of sound in a PCM WAV file; negative when it cannot be read.
float wavSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::string(riff, 4) != "RIFF") return -1;
    uint32_t byteRate = 0;
    for (char head[8]; in.read(head, 8);) {
        // Chunk sizes are little-endian. Each byte goes through uint8_t first, because a char may
        // be signed and a value above 127 would otherwise fill the upper bits with ones.
        const uint32_t size = uint32_t(uint8_t(head[4])) | uint32_t(uint8_t(head[5])) << 8 |
                              uint32_t(uint8_t(head[6])) << 16 | uint32_t(uint8_t(head[7])) << 24;
        const std::string id(head, 4);
        if (id == "fmt ") {
            char f[16];
            if (size < 16 || !in.read(f, 16)) return -1;
            byteRate = uint32_t(uint8_t(f[8])) | uint32_t(uint8_t(f[9])) << 8 |
                       uint32_t(uint8_t(f[10])) << 16 | uint32_t(uint8_t(f[11])) << 24;
            // Chunks are padded to an even length and the size leaves the pad byte out, so it is
            // added here; without it the next header would be read one byte off.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // The format chunk must have come before the data to set byteRate. With 88200 bytes a
            // second, 176400 bytes of data are 2 seconds.
            return byteRate ? float(size) / float(byteRate) : -1;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

const std::vector<std::string> kWaveforms = {"sine",      "square",    "triangle",   "sawtooth",
                                             "trapezium", "exp",       "noise",      "whitenoise",
                                             "tpdfnoise", "pinknoise", "brownnoise", "pluck"};

// Counts the waveform names among the arguments, at least 1. sox gives each generator of a synth
// effect its own channel, so synth() opens that many: a lead and a bass "pluck" need 2, which are
// then mixed down to one.
int generators(const std::vector<std::string>& tokens) {
    int n = 0;
    for (const std::string& t : tokens) {
        for (const std::string& w : kWaveforms) n += t == w;
    }
    return std::max(1, n);
}

// A tune "bpm=150 lead=E5,G5,- bass=C3,-,G2" as one sox segment per eighth note.
bool tuneSegments(const std::string& tune, std::vector<std::vector<std::string>>& segs,
                  std::string& error) {
    // Parts without "=" and unknown keys are passed over. A bpm that is not a number reads as 0
    // and is refused below.
    float bpm = 120;
    std::vector<std::string> lead, bass;
    for (const std::string& part : words(tune)) {
        const size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = part.substr(0, eq), value = part.substr(eq + 1);
        if (key == "bpm") bpm = std::strtof(value.c_str(), nullptr);
        if (key == "lead") lead = splitFields(value, ',');
        if (key == "bass") bass = splitFields(value, ',');
    }
    if (bpm <= 0 || lead.empty()) {
        error = "a tune needs bpm= and lead=";
        return false;
    }
    // Length of an eighth note, half a beat: at 150 bpm, 60 / 150 / 2 = 0.2 seconds.
    const float step = 60.f / bpm / 2.f;
    for (size_t i = 0; i < lead.size(); ++i) {
        std::vector<std::string> seg = {"synth", fmt(step)};
        // The lead sets the length of the tune. A shorter bass falls silent at its end, and bass
        // notes beyond the lead are not used.
        for (const std::string* note : {&lead[i], i < bass.size() ? &bass[i] : nullptr}) {
            if (!note || *note == "-") continue;
            float hz;
            if (!noteFrequency(*note, hz)) {
                error = "\"" + *note + "\" is not a note";
                return false;
            }
            seg.insert(seg.end(), {"pluck", fmt(hz)});
        }
        // Only "synth" and the length are there, so both voices rest. A tone at volume 0 fills the
        // step; leaving the segment out would move all later notes forward.
        if (seg.size() == 2) seg.insert(seg.end(), {"sine", "440", "vol", "0"});
        // No fade-in, then a fade-out over the last 40 percent that ends exactly with the step, so
        // notes do not click where segments meet.
        seg.insert(seg.end(), {"fade", "0", fmt(step), fmt(step * 0.4f)});
        segs.push_back(seg);
    }
    return true;
}

}  // namespace

// Stops at the first bad line. Skipped blank and comment lines still count in lineNo, so the
// numbers in messages match an editor's.
bool SoundPack::read(const std::string& tsv, std::vector<SoundSpec>& out, std::string& error) {
    std::ifstream in(tsv);
    if (!in) {
        error = "cannot read " + tsv;
        return false;
    }
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = splitFields(line, '\t');
        // The length test must come before substr, which needs at least four characters. Refusing
        // "/" keeps the result directly in the output folder.
        if (f.size() < 3 || (f[1] != "voice" && f[1] != "effect" && f[1] != "music") ||
            f[0].size() < 5 || f[0].substr(f[0].size() - 4) != ".mp3" ||
            f[0].find('/') != std::string::npos) {
            error =
                tsv + ":" + std::to_string(lineNo) +
                ": expected \"name.mp3<TAB>voice|effect|music<TAB>source[<TAB>max s<TAB>post]\"";
            return false;
        }
        SoundSpec s{f[0], f[1], f[2], 0, "", lineNo};
        // A "-" stands for an unset column, so effects can be given without a time limit.
        // maxSeconds stays 0 then, which means no limit.
        if (f.size() > 3 && f[3] != "-" && !f[3].empty())
            s.maxSeconds = std::strtof(f[3].c_str(), nullptr);
        if (f.size() > 4 && f[4] != "-") s.post = f[4];
        out.push_back(s);
    }
    return true;
}

bool SoundPack::voice(const SoundSpec& s, const std::string& tmp, const std::string& target,
                      std::string& why) const {
    const std::string spoken = tmp + ".spoken.wav", trimmed = tmp + ".trim.wav";
    std::vector<std::string> say = {espeak_};
    say.insert(say.end(), kVoiceArgs.begin(), kVoiceArgs.end());
    // "--" ends the options, so a line of speech that begins with a dash is spoken and not read as
    // a switch.
    say.insert(say.end(), {"-w", spoken, "--", s.source});
    if (!Process::run(say, &why)) return false;
    // Trim the silence espeak leaves at both ends, so the line starts at once.
    if (!Process::run({sox_, spoken, trimmed, "silence", "1", "0.02", "0.5%", "reverse", "silence",
                       "1", "0.02", "0.5%", "reverse"},
                      &why)) {
        return false;
    }
    std::vector<std::string> encode = {sox_, trimmed, "-r", "44100", "-c", "1", target};
    const float seconds = wavSeconds(trimmed);
    // Speech that is too long is sped up to 95 percent of the limit. With 4 seconds and a limit of
    // 3, the target is 2.85 and the tempo factor about 1.4035. An unreadable length is negative
    // and so changes nothing.
    if (s.maxSeconds > 0 && seconds > s.maxSeconds * 0.95f) {
        encode.insert(encode.end(), {"tempo", "-s", fmt(seconds / (s.maxSeconds * 0.95f))});
    }
    // Effects run in the order given: tempo, then a peak level of -1 dB, then the entry's own
    // effects, which may change the level again.
    encode.insert(encode.end(), {"norm", "-1"});
    for (const std::string& w : words(s.post)) encode.push_back(w);
    return Process::run(encode, &why);
}

// Renders each segment to a WAV file of its own and lets sox, which plays several inputs one after
// another, join them. The entry's own effects are applied in the join, so they work on the whole
// sound and not on each piece.
bool SoundPack::synth(const std::vector<std::vector<std::string>>& segments, const SoundSpec& s,
                      const std::string& tmp, const std::string& target, std::string& why) const {
    std::vector<std::string> parts;
    for (size_t k = 0; k < segments.size(); ++k) {
        const std::string part = tmp + ".part" + std::to_string(k) + ".wav";
        std::vector<std::string> cmd = {
            sox_, "-r", "44100", "-c", std::to_string(generators(segments[k])),
            "-n", "-c", "1",     part};
        cmd.insert(cmd.end(), segments[k].begin(), segments[k].end());
        if (!Process::run(cmd, &why)) return false;
        parts.push_back(part);
    }
    std::vector<std::string> join = {sox_};
    join.insert(join.end(), parts.begin(), parts.end());
    join.insert(join.end(), {"-r", "44100", "-c", "1", target});
    for (const std::string& w : words(s.post)) join.push_back(w);
    return Process::run(join, &why);
}

bool SoundPack::makeOne(const SoundSpec& s, const std::string& tmpDir, size_t n,
                        std::string& why) const {
    // n is the entry's index in the list, so no two workers share a temporary file name.
    const std::string tmp = (fs::path(tmpDir) / ("s" + std::to_string(n))).string();
    const std::string made = tmp + ".mp3";
    bool ok = false;
    if (s.kind == "voice") {
        ok = voice(s, tmp, made, why);
    } else {
        std::vector<std::vector<std::string>> segments;
        if (s.kind == "music") {
            if (!tuneSegments(s.source, segments, why)) return false;
        } else {
            for (const std::string& seg : splitFields(s.source, ';')) {
                // Blank pieces, such as the one between two semicolons, are dropped. The others go
                // to sox as they stand.
                if (!words(seg).empty()) segments.push_back(words(seg));
            }
        }
        ok = !segments.empty() && synth(segments, s, tmp, made, why);
    }
    if (!ok) return false;
    std::error_code ec;
    // The work folder lies inside the output folder, which keeps the move on one file system,
    // where a rename needs no copying.
    fs::rename(made, fs::path(out_) / s.file, ec);  // whole files only, never half-written ones
    if (ec) why = ec.message();
    return !ec;
}

// A missing tool gives false with only note filled, an unreadable list gives false with error
// filled, so the caller can tell them apart. Sounds that fail singly still give true and are
// listed in note.
bool SoundPack::build(const std::string& tsv, std::string& note, std::string& error) {
    std::vector<SoundSpec> specs;
    if (!read(tsv, specs, error)) return false;
    sox_ = Process::find("sox");
    if (sox_.empty()) {
        note = "sox not found (Debian package sox); the pack has no sounds";
        return false;
    }
    std::error_code ec;
    // The process id in the name keeps two runs at the same time out of each other's files.
    const fs::path tmpDir = fs::path(out_) / (".sound-work-" + std::to_string(getpid()));
    fs::create_directories(tmpDir, ec);
    const std::string probe = (tmpDir / "probe.mp3").string();
    // sox can be installed without its MP3 support, so a very short tone is written first. This
    // reports the cause once instead of once for every sound.
    if (!Process::run(
            {sox_, "-n", "-r", "22050", "-c", "1", probe, "synth", "0.05", "sine", "440"})) {
        fs::remove_all(tmpDir, ec);
        note = "sox cannot write MP3 (Debian package libsox-fmt-mp3); the pack has no sounds";
        return false;
    }
    espeak_ = Process::find("espeak-ng");
    if (espeak_.empty())
        note = "espeak-ng not found (Debian package espeak-ng); voice lines left out";

    std::mutex mutex;
    std::vector<std::string> failed;
    // The workers only read specs, sox_ and espeak_, which are set before they start. They share
    // failed, so it is changed under the mutex, and note is not touched until they are done.
    parallelFor(specs.size(), jobs_, [&](size_t i) {
        const SoundSpec& s = specs[i];
        if (s.kind == "voice" && espeak_.empty()) return;
        std::ostringstream recipe;
        // The key covers all that shapes the sound, so an edit to any of these makes it again. The
        // voice settings are added for every kind, which means that changing them remakes music
        // and effects too.
        recipe << kSoundVersion << '\t' << s.kind << '\t' << s.source << '\t' << s.maxSeconds
               << '\t' << s.post;
        for (const std::string& a : kVoiceArgs) recipe << ' ' << a;
        const std::string key = PackCache::hash(recipe.str());
        if (!cache_.fresh(s.file, key)) {
            std::string why;
            if (!makeOne(s, tmpDir.string(), i, why)) {
                std::lock_guard<std::mutex> lock(mutex);
                failed.push_back(s.file + " (line " + std::to_string(s.line) +
                                 "): " + why.substr(0, 200));
                // Leaves before record(), so a failed sound is not noted as done under this key.
                return;
            }
        }
        cache_.record(s.file, key);
    });
    fs::remove_all(tmpDir, ec);
    if (!failed.empty()) {
        std::string list;
        for (const std::string& f : failed) list += "\n  " + f;
        note += (note.empty() ? "" : "; ") + std::to_string(failed.size()) +
                " sounds could not be made:" + list;
    }
    return true;
}

}  // namespace pack
