/*
 * Makes the MP3 files of a sound pack by running outside programs, and skips those the cache still
 * holds as fresh. build() gathers effects, tunes and voice lines into one list, finds out which
 * programs work here, and hands each entry to a job. A job hashes its entry with recipe(), asks
 * the cache, and if need be calls makeOne(), which picks voice(), music() or synth() and moves the
 * result into place. build() sets the program paths and folder_ before the jobs start, and the
 * jobs only read them.
 */
#include "sound_pack.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "process.h"
#include "voice_lines.h"
#include "work_pool.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// Bump when the way sounds are made changes, so cached ones are made again.
constexpr const char* kSoundVersion = "sounds-4";
// Louder than espeak-ng's default; every line is normalised afterwards anyway.
const std::vector<std::string> kAmplitude = {"-a", "160"};

// Splits on runs of white space, so no word is empty. There is no quoting, so one sox argument
// cannot contain a space.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// An empty field between two separators is kept, but a trailing separator adds none: "a;;b" gives
// three fields and "a;" gives one.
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

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Seconds of sound in a PCM WAV file; negative when it cannot be read.
float wavSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::string(riff, 4) != "RIFF") return -1;
    uint32_t byteRate = 0;
    for (char head[8]; in.read(head, 8);) {
        // The size is stored little-endian. The casts to uint8_t keep bytes above 127 from turning
        // negative before they are shifted into place.
        const uint32_t size = uint32_t(uint8_t(head[4])) | uint32_t(uint8_t(head[5])) << 8 |
                              uint32_t(uint8_t(head[6])) << 16 | uint32_t(uint8_t(head[7])) << 24;
        const std::string id(head, 4);
        if (id == "fmt ") {
            char f[16];
            if (size < 16 || !in.read(f, 16)) return -1;
            byteRate = uint32_t(uint8_t(f[8])) | uint32_t(uint8_t(f[9])) << 8 |
                       uint32_t(uint8_t(f[10])) << 16 | uint32_t(uint8_t(f[11])) << 24;
            // A chunk of odd size is followed by a padding byte that its size leaves out. With a
            // size of 18, 16 bytes have been read and 2 are skipped.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // 88200 bytes at 44100 bytes a second are 2 seconds. If no "fmt " chunk came before,
            // the rate is still 0 and the result is -1.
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

int generators(const std::vector<std::string>& tokens) {
    int n = 0;
    for (const std::string& t : tokens) {
        for (const std::string& w : kWaveforms) n += t == w;
    }
    return std::max(1, n);
}

// A notation file named in sounds.tsv stays inside the assets folder.
bool plainRelativePath(const std::string& path) {
    // The test below goes by whole path parts, so "a/../b" is refused while "a..b" passes.
    if (path.empty() || path[0] == '/') return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

}  // namespace

// Rows are appended to out, and the first bad one ends the reading. Skipped blank and # lines
// still count, so the line number in a message matches the file.
bool SoundPack::read(const std::string& tsv, std::vector<SoundSpec>& out, std::string& error) {
    std::ifstream in(tsv);
    if (!in) {
        error = "cannot read " + tsv;
        return false;
    }
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Windows line ends leave a carriage return here, which would otherwise become part of the
        // last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = splitFields(line, '\t');
        const std::string where = fs::path(tsv).filename().string() + ":" + std::to_string(lineNo);
        if (f.size() < 3 || (f[1] != "effect" && f[1] != "music") || f[0].size() < 5 ||
            f[0].substr(f[0].size() - 4) != ".mp3" || f[0].find('/') != std::string::npos) {
            error =
                where + ": expected \"name.mp3<TAB>effect|music<TAB>source[<TAB>max s<TAB>post]\"";
            return false;
        }
        if (f[1] == "music" && !plainRelativePath(f[2])) {
            error = where + ": a tune is a notation file inside the assets folder";
            return false;
        }
        SoundSpec s{f[0], f[1], f[2], 0, "", where, "", {}};
        // A dash holds the place of a field left out, so post can be given without a limit.
        if (f.size() > 3 && f[3] != "-" && !f[3].empty())
            s.maxSeconds = std::strtof(f[3].c_str(), nullptr);
        if (f.size() > 4 && f[4] != "-") s.post = f[4];
        out.push_back(s);
    }
    return true;
}

// Goes from the speech to a trimmed copy to the MP3. The silence effect as used here trims only
// the start, so the sound is reversed, trimmed again and reversed back. The length is measured
// after that, so silence at the ends does not count towards maxSeconds.
bool SoundPack::voice(const SoundSpec& s, const std::string& tmp, const std::string& target,
                      std::string& why) const {
    const std::string spoken = tmp + ".spoken.wav", trimmed = tmp + ".trim.wav";
    std::vector<std::string> say = {espeak_};
    say.insert(say.end(), s.voiceArgs.begin(), s.voiceArgs.end());
    say.insert(say.end(), kAmplitude.begin(), kAmplitude.end());
    // The "--" ends the options, so a line that begins with a dash is still spoken as text.
    say.insert(say.end(), {"-w", spoken, "--", s.source});
    if (!Process::run(say, &why)) return false;
    // Trim the silence espeak leaves at both ends, so the line starts at once.
    if (!Process::run({sox_, "-R", spoken, trimmed, "silence", "1", "0.02", "0.5%", "reverse",
                       "silence", "1", "0.02", "0.5%", "reverse"},
                      &why)) {
        return false;
    }
    std::vector<std::string> encode = {sox_, "-R", trimmed, "-r", "44100", "-c", "1", target};
    const float seconds = wavSeconds(trimmed);
    // Aiming at 95% of the limit keeps the result a little under it: 3 seconds with a limit of 2
    // give the factor 3 / 1.9 = 1.5789 and last about 1.9 seconds. An unreadable length is
    // negative and fails this test, so such a line keeps its pace.
    if (s.maxSeconds > 0 && seconds > s.maxSeconds * 0.95f) {
        encode.insert(encode.end(), {"tempo", "-s", fmt(seconds / (s.maxSeconds * 0.95f))});
    }
    // norm follows tempo so that it sets the peak of the changed samples; the post effects come
    // later and can still alter the level.
    encode.insert(encode.end(), {"norm", "-1"});
    for (const std::string& w : words(s.post)) encode.push_back(w);
    return Process::run(encode, &why);
}

// Renders each segment to its own WAV and joins them in order, as sox plays several inputs one
// after another. Two segments of 0.1 seconds give 0.2 seconds. post is applied once, to the joined
// sound.
bool SoundPack::synth(const std::vector<std::vector<std::string>>& segments, const SoundSpec& s,
                      const std::string& tmp, const std::string& target, std::string& why) const {
    std::vector<std::string> parts;
    for (size_t k = 0; k < segments.size(); ++k) {
        const std::string part = tmp + ".part" + std::to_string(k) + ".wav";
        // sox options belong to the file that follows them: the first -c gives the empty input -n
        // its channels, the second makes the part mono.
        std::vector<std::string> cmd = {
            sox_, "-R", "-r", "44100", "-c", std::to_string(generators(segments[k])),
            "-n", "-c", "1",  part};
        cmd.insert(cmd.end(), segments[k].begin(), segments[k].end());
        if (!Process::run(cmd, &why)) return false;
        parts.push_back(part);
    }
    std::vector<std::string> join = {sox_, "-R"};
    join.insert(join.end(), parts.begin(), parts.end());
    join.insert(join.end(), {"-r", "44100", "-c", "1", target});
    for (const std::string& w : words(s.post)) join.push_back(w);
    return Process::run(join, &why);
}

bool SoundPack::music(const SoundSpec& s, const std::string& tmp, const std::string& target,
                      std::string& why) const {
    const std::string rendered = tmp + ".music.wav";
    if (!musician_.render((fs::path(folder_) / s.source).string(), tmp, rendered, why))
        return false;
    // Mono like every other sound; the silence before the first note goes.
    std::vector<std::string> encode = {sox_, "-R",   rendered,  "-r", "44100", "-c",
                                       "1",  target, "silence", "1",  "0.01",  "0.1%"};
    for (const std::string& w : words(s.post)) encode.push_back(w);
    return Process::run(encode, &why);
}

// Temporary files are named after n, the entry's place in the list, so jobs running side by side
// do not share one.
bool SoundPack::makeOne(const SoundSpec& s, const std::string& tmpDir, size_t n,
                        std::string& why) const {
    const std::string tmp = (fs::path(tmpDir) / ("s" + std::to_string(n))).string();
    const std::string made = tmp + ".mp3";
    bool ok = false;
    if (s.kind == "voice") {
        ok = voice(s, tmp, made, why);
    } else if (s.kind == "music") {
        ok = music(s, tmp, made, why);
    } else {
        std::vector<std::vector<std::string>> segments;
        for (const std::string& seg : splitFields(s.source, ';')) {
            if (!words(seg).empty()) segments.push_back(words(seg));
        }
        ok = !segments.empty() && synth(segments, s, tmp, made, why);
    }
    if (!ok) return false;
    std::error_code ec;
    const fs::path to = fs::path(out_) / s.file;
    // A voice line's name can hold a language folder. A failure here is not tested on its own,
    // because the rename into a missing folder then fails and sets ec.
    fs::create_directories(to.parent_path(), ec);
    fs::rename(made, to, ec);  // whole files only, never half-written ones
    if (ec) why = ec.message();
    return !ec;
}

// Tries each language once, with the voice arguments of its first line, and keeps the order in
// which the languages first appear.
std::vector<std::string> SoundPack::probeVoices(const std::vector<SoundSpec>& specs,
                                                const std::string& tmpDir,
                                                std::string& missing) const {
    std::vector<std::string> spoken;
    std::set<std::string> tried;
    for (const SoundSpec& s : specs) {
        if (s.kind != "voice" || !tried.insert(s.language).second) continue;
        std::vector<std::string> probe = {espeak_};
        probe.insert(probe.end(), s.voiceArgs.begin(), s.voiceArgs.end());
        probe.insert(probe.end(), {"-w", (fs::path(tmpDir) / "probe.wav").string(), "--", "a"});
        if (Process::run(probe)) {
            spoken.push_back(s.language);
        } else {
            missing += (missing.empty() ? "" : ", ") + s.language;
        }
    }
    return spoken;
}

// The key covers what shapes the sound and leaves out origin, so moving a row to another line does
// not remake it. A tune adds the contents of its notation file, so an edit under the same name
// gives a new key.
std::string SoundPack::recipe(const SoundSpec& s) const {
    std::ostringstream r;
    r << kSoundVersion << '\t' << s.kind << '\t' << s.source << '\t' << s.maxSeconds << '\t'
      << s.post;
    for (const std::string& a : s.voiceArgs) r << ' ' << a;
    if (s.kind == "music")
        r << '\t' << musician_.fingerprint() << '\t'
          << readAll((fs::path(folder_) / s.source).string());
    return PackCache::hash(r.str());
}

// The sources are read before sox is looked for, so a broken one is reported on machines without
// sox too. Once the jobs have run the result is true even if some sounds failed.
bool SoundPack::build(const SoundSources& sources, std::string& note, std::string& error) {
    folder_ = sources.folder;
    std::vector<SoundSpec> specs;
    if (!read(sources.effects, specs, error)) return false;
    std::vector<VoiceLine> lines;
    if (!VoiceLines::read(sources.voices, lines, error)) {
        error = fs::path(sources.voices).filename().string() + ": " + error;
        return false;
    }
    for (const VoiceLine& v : lines)
        specs.push_back({v.file, "voice", v.words, v.maxSeconds, "",
                         fs::path(sources.voices).filename().string() + ": " + v.file, v.language,
                         v.voiceArgs});

    sox_ = Process::find("sox");
    if (sox_.empty()) {
        note = "sox not found (Debian package sox); the pack has no sounds";
        return false;
    }
    std::error_code ec;
    // The process id keeps two builds into one folder apart. The work folder lies inside out_
    // because makeOne() ends with a rename, which does not work across file systems.
    const fs::path tmpDir = fs::path(out_) / (".sound-work-" + std::to_string(getpid()));
    fs::create_directories(tmpDir, ec);
    const std::string probe = (tmpDir / "probe.mp3").string();
    if (!Process::run(
            {sox_, "-n", "-r", "22050", "-c", "1", probe, "synth", "0.05", "sine", "440"})) {
        fs::remove_all(tmpDir, ec);
        note = "sox cannot write MP3 (Debian package libsox-fmt-mp3); the pack has no sounds";
        return false;
    }
    std::vector<std::string> leftOut;
    espeak_ = Process::find("espeak-ng");
    if (espeak_.empty()) {
        leftOut.push_back("voice lines (no espeak-ng: Debian package espeak-ng)");
    } else {
        std::string silent;
        spoken_ = probeVoices(specs, tmpDir.string(), silent);
        if (!silent.empty())
            leftOut.push_back("voice lines in " + silent + " (no espeak-ng voice; English plays)");
    }
    std::string noMusic;
    musicMade_ = musician_.find(noMusic);
    if (!musicMade_) leftOut.push_back("music (no " + noMusic + ")");

    // Filled before the jobs start and only read by them, so it needs no lock; the mutex guards
    // failed.
    const std::set<std::string> spoken(spoken_.begin(), spoken_.end());
    std::mutex mutex;
    std::vector<std::string> failed;
    parallelFor(specs.size(), jobs_, [&](size_t i) {
        const SoundSpec& s = specs[i];
        if (s.kind == "voice" && !spoken.count(s.language)) return;
        if (s.kind == "music" && !musicMade_) return;
        const std::string key = recipe(s);
        if (!cache_.fresh(s.file, key)) {
            std::string why;
            // A failed sound returns before record(), so its key is not stored as made.
            if (!makeOne(s, tmpDir.string(), i, why)) {
                std::lock_guard<std::mutex> lock(mutex);
                failed.push_back(s.file + " (" + s.origin + "): " + why.substr(0, 200));
                return;
            }
        }
        cache_.record(s.file, key);
    });
    fs::remove_all(tmpDir, ec);
    if (!leftOut.empty()) {
        note = "left out ";
        for (size_t k = 0; k < leftOut.size(); ++k) note += (k ? "; " : "") + leftOut[k];
    }
    if (!failed.empty()) {
        // Jobs can finish in any order; sorting keeps the message the same from build to build.
        std::sort(failed.begin(), failed.end());
        std::string list;
        for (const std::string& f : failed) list += "\n  " + f;
        note += (note.empty() ? "" : "; ") + std::to_string(failed.size()) +
                " sounds could not be made:" + list;
    }
    return true;
}

}  // namespace pack
