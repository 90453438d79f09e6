/*
 * Builds the asset pack from a source directory into an output directory, one step per sort of
 * asset, and stops with exit code 1 at the first step that fails. The steps share two things.
 * imageSizes_ collects the size of each image and skeleton page, is handed to the particle step
 * and ends up in the manifest. cache_ decides which images need drawing and is told of the files
 * the steps produce, so its finish() comes after all of them.
 */
#include "pack_builder.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "image_painter.h"
#include "particle_pack.h"
#include "skeleton_pack.h"
#include "sound_pack.h"
#include "text_painter.h"
#include "text_table.h"
#include "work_pool.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string and no error; readArt relies on this and
// treats empty art as a failure.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tool's own binary: when its drawing code changes, every image is redrawn.
std::string selfHash() {
    return PackCache::hash(readAll("/proc/self/exe"));
}

}  // namespace

// cache_ reads opt_.outDir, as options has been moved from by then. Members are initialised in the
// order of their declaration, so opt_ must stay declared before cache_.
PackBuilder::PackBuilder(PackOptions options) : opt_(std::move(options)), cache_(opt_.outDir) {}

std::string PackBuilder::source(const std::string& name) const {
    return (fs::path(opt_.sourceDir) / name).string();
}

std::string PackBuilder::out(const std::string& name) const {
    return (fs::path(opt_.outDir) / name).string();
}

int PackBuilder::run() {
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::create_directories(opt_.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "asset_pack: cannot create %s: %s\n", opt_.outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // Must be set before buildImages, which mixes it into each image's cache key.
    toolHash_ = selfHash();
    // The order matters: particles need the sizes that buildImages stores, and skeletons need the
    // looks. The || chain skips the remaining steps after a failure.
    if (!readLooks() || !buildImages() || !buildParticles() || !buildTextTable() ||
        !buildSkeletons()) {
        return 1;
    }
    if (!buildSounds()) return 1;
    // Comes after buildSkeletons, so that the skeleton pages are listed along with the images.
    if (!writeManifest()) return 1;
    writeInfo();
    cache_.finish();
    // Written only when the steps above have succeeded, so a failed run leaves an existing stamp
    // as it was.
    if (!opt_.stampFile.empty()) {
        std::ofstream stamp(opt_.stampFile);
        stamp << "asset pack built\n";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("asset_pack: %zu images%s in %.1f s\n", imageSizes_.size(),
                soundsMade_ ? ", sounds" : "", seconds);
    return 0;
}

bool PackBuilder::readLooks() {
    std::ifstream in(source("skeletons.json"));
    if (!in) return true;  // the default look only
    // With exceptions turned off, a syntax error gives a discarded value, which is tested before
    // anything is looked up in it.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::string error;
    if (j.is_discarded() || !j.contains("looks") || !looks_.read(j["looks"], error)) {
        std::fprintf(stderr, "asset_pack: skeletons.json: %s\n",
                     error.empty() ? "not valid JSON or no \"looks\"" : error.c_str());
        return false;
    }
    return true;
}

// Reads the manifest, attaches the SVG art and checks every row before drawing anything, so a bad
// row fails the run early. The images are then drawn in parallel, skipping those the cache calls
// fresh.
bool PackBuilder::buildImages() {
    std::vector<ImageSpec> specs;
    std::string error;
    if (!ImageManifest::read(source("images.tsv"), specs, error)) {
        std::fprintf(stderr, "asset_pack: %s\n", error.c_str());
        return false;
    }
    if (!readArt(specs)) return false;
    ImagePainter painter;
    std::map<std::string, const ImageSpec*> byName;
    for (const ImageSpec& s : specs) {
        if (!painter.knows(s.kind)) {
            std::fprintf(stderr, "asset_pack: images.tsv:%d: unknown kind \"%s\"\n", s.line,
                         s.kind.c_str());
            return false;
        }
        if (s.kind == "art" && s.art.empty()) {
            std::fprintf(stderr, "asset_pack: images.tsv:%d: %s has no art/%s.svg\n", s.line,
                         s.name.c_str(), fs::path(s.name).stem().c_str());
            return false;
        }
        // Keeps pointers into specs, so the vector must not grow or be reordered from here on.
        // When a name appears twice, the later row is the one found.
        byName[s.name] = &s;
    }
    const std::string font = TextPainter::findFont();
    TextPainter text(font);
    if (!text.available()) {
        std::fprintf(stderr,
                     "asset_pack: no DejaVu Sans font found (package fonts-dejavu-core); "
                     "images are drawn without their names\n");
    }
    if (const std::string gaps = text.available() ? text.missingScripts() : ""; !gaps.empty()) {
        std::fprintf(stderr,
                     "asset_pack: no font or no text shaping for %s (packages fonts-noto-core, "
                     "fonts-noto-cjk); those names fall back to their English text\n",
                     gaps.c_str());
    }
    const PaintContext ctx{text, byName, painter};
    // Part of every key, so a change in the tool or in the fonts' fingerprint makes all images
    // stale.
    const std::string salt = toolHash_ + text.fingerprint();
    // Workers share this flag, hence the atomic; the mutex guards the error output.
    std::atomic<bool> ok{true};
    std::mutex errorMutex;
    parallelFor(specs.size(), opt_.jobs, [&](size_t i) {
        const ImageSpec& s = specs[i];
        std::string recipe = s.recipe();
        // A shadow is drawn from another image, so that image's recipe joins its key and a change
        // there redraws the shadow too. The count check also keeps operator[] from inserting into
        // the map, which the workers read at the same time.
        if (s.kind == "shadow" && byName.count(s.param("of")))
            recipe += byName[s.param("of")]->recipe();
        const std::string key = PackCache::hash(salt + recipe);
        if (!cache_.fresh(s.name, key)) {
            Canvas canvas(s.width, s.height);
            std::string why;
            if (!canvas.valid()) {
                why = "cannot make a surface";
            } else if (painter.paint(s, canvas, ctx, why) && !canvas.savePng(out(s.name))) {
                why = std::string("cannot write PNG: ") + SDL_GetError();
            }
            // Returns before record, so a failed image's key is not stored. The other images are
            // still drawn, and their errors printed, before the step fails.
            if (!why.empty()) {
                std::lock_guard<std::mutex> lock(errorMutex);
                std::fprintf(stderr, "asset_pack: %s: %s\n", s.name.c_str(), why.c_str());
                ok = false;
                return;
            }
        }
        cache_.record(s.name, key);
    });
    // Taken from the specs, not from the canvases, because a fresh image never gets a canvas.
    for (const ImageSpec& s : specs) imageSizes_[s.name] = {s.width, s.height};
    return ok;
}

bool PackBuilder::readArt(std::vector<ImageSpec>& specs) {
    const fs::path dir = source("art");
    std::error_code ec;
    // Having no art directory is fine here; buildImages later refuses any row of kind "art" that
    // was left without its drawing.
    if (!fs::is_directory(dir, ec)) return true;
    std::map<std::string, ImageSpec*> byStem;
    // Art is matched by file name without extension: art/play.svg belongs to play.png. If two
    // images share a stem, the later one gets the art.
    for (ImageSpec& s : specs) byStem[fs::path(s.name).stem().string()] = &s;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".svg") continue;
        auto it = byStem.find(e.path().stem().string());
        // A file that names no image is a misspelling: silently drawing the old art would hide it.
        if (it == byStem.end()) {
            std::fprintf(stderr, "asset_pack: art/%s: no image of that name in images.tsv\n",
                         e.path().filename().c_str());
            return false;
        }
        it->second->art = readAll(e.path().string());
        if (it->second->art.empty()) {
            std::fprintf(stderr, "asset_pack: art/%s: empty or unreadable\n",
                         e.path().filename().c_str());
            return false;
        }
    }
    // When the directory cannot be opened the iterator starts at its end, so the loop is skipped
    // and the error shows up here.
    if (ec) {
        std::fprintf(stderr, "asset_pack: cannot list %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool PackBuilder::buildParticles() {
    std::string error;
    ParticlePack particles;
    std::vector<std::string> written;
    if (!particles.build(source("particles.json"), opt_.outDir, imageSizes_, written, error)) {
        std::fprintf(stderr, "asset_pack: particles.json: %s\n", error.c_str());
        return false;
    }
    for (const std::string& f : written) cache_.keep(f);
    return true;
}

bool PackBuilder::buildTextTable() {
    std::string error;
    if (!TextTable::build(source("texts.json"), out("MultiLanguage.plist"), error)) {
        std::fprintf(stderr, "asset_pack: texts.json: %s\n", error.c_str());
        return false;
    }
    cache_.keep("MultiLanguage.plist");
    return true;
}

bool PackBuilder::buildSkeletons() {
    std::string error;
    SkeletonPack skeletons(looks_);
    std::vector<std::string> written;
    std::map<std::string, std::pair<int, int>> pages;
    if (!skeletons.build(source("skeletons.json"), source("art"), opt_.outDir, written, pages,
                         error)) {
        std::fprintf(stderr, "asset_pack: skeletons.json: %s\n", error.c_str());
        return false;
    }
    for (const std::string& f : written) cache_.keep(f);
    // Adds the pages to the images' sizes; a page with the same name as an image replaces its
    // entry.
    for (const auto& [name, size] : pages) imageSizes_[name] = size;
    return true;
}

// Sounds can be missing without failing the run: only a non-empty error stops it, while soundNote_
// is printed as a notice and later saved by writeInfo. Voices and music count as made only if the
// sounds were.
bool PackBuilder::buildSounds() {
    SoundPack sounds(opt_.outDir, cache_, opt_.jobs);
    std::string error;
    soundsMade_ = sounds.build({source("sounds.tsv"), source("voices.json"), opt_.sourceDir},
                               soundNote_, error);
    voicesMade_ = soundsMade_ && sounds.voicesMade();
    musicMade_ = soundsMade_ && sounds.musicMade();
    if (soundsMade_) voiceLanguages_ = sounds.spokenLanguages();
    if (!error.empty()) {
        std::fprintf(stderr, "asset_pack: %s\n", error.c_str());
        return false;
    }
    if (!soundNote_.empty()) std::fprintf(stderr, "asset_pack: %s\n", soundNote_.c_str());
    return true;
}

bool PackBuilder::writeManifest() {
    nlohmann::json images = nlohmann::json::object();
    // Each size becomes a two-element array, so a 128 by 64 image is stored as [128, 64].
    for (const auto& [name, size] : imageSizes_) images[name] = {size.first, size.second};
    std::ofstream f(out("manifest.json"));
    f << nlohmann::json{{"images", images}}.dump(1) << '\n';
    cache_.keep("manifest.json");
    return bool(f);
}

void PackBuilder::writeInfo() {
    // Tells the tests whether sounds were made on this machine, and why not.
    nlohmann::json info{{"sounds", soundsMade_},
                        {"voices", voicesMade_},
                        {"voiceLanguages", voiceLanguages_},
                        {"music", musicMade_},
                        {"soundNote", soundNote_}};
    std::ofstream(out("pack.json")) << info.dump(1) << '\n';
    cache_.keep("pack.json");
}

}  // namespace pack
