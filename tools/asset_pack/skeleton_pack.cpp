/*
 * Turns one JSON source into the images, atlases and skeletons of animated figures and germs.
 * build() goes through the looks and then the germs: for each it works out a colour swap from the
 * first one's palette, draws the shared SVG regions onto a page through writePage(), and keeps the
 * atlas text that names this page. writeSkeleton() then joins a rig made in code with the
 * animations asked for by name. The first failure ends the build with a message in error, and
 * files already written stay on disk.
 */
#include "skeleton_pack.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "atlas_packer.h"
#include "canvas.h"
#include "json_source.h"
#include "region_sources.h"
#include "svg_art.h"

namespace pack {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

using DrawRegion = std::function<bool(Canvas&, const std::string&, std::string&)>;

// Draws every region on one page, writes the page PNG and returns the atlas text.
bool writePage(const std::map<std::string, RegionSize>& regions, const DrawRegion& draw,
               const std::string& outDir, const std::string& pageName, std::string& atlasText,
               std::pair<int, int>& size, std::string& error) {
    AtlasPacker packer(256);
    for (const auto& [name, s] : regions) packer.add(name, s.width, s.height);
    if (!packer.pack()) {
        error = pageName + ": a region is wider than the page";
        return false;
    }
    // The page size is known only once pack() has placed the regions, so the canvas cannot be made
    // earlier.
    Canvas page(packer.pageWidth(), packer.pageHeight());
    for (const PackedRegion& r : packer.regions()) {
        // Each region is drawn on a canvas of just its own size and then copied to its place, so
        // the draw function works from 0, 0 and needs to know nothing of the page.
        Canvas part(r.width, r.height);
        if (!draw(part, r.name, error)) return false;
        page.blit(part, r.x, r.y);
    }
    if (!page.savePng((fs::path(outDir) / pageName).string())) {
        error = "cannot write " + pageName;
        return false;
    }
    // atlasText and size are filled in only after the page is written, so on failure the caller's
    // values are unchanged.
    atlasText = packer.atlasText(pageName);
    size = {packer.pageWidth(), packer.pageHeight()};
    return true;
}

// Binary mode keeps the line ends as given on every platform. A file that cannot be opened puts
// the stream in a failed state, so that comes back as false too.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return bool(f);
}

// [[time, value...], ...] into the engine's keyframe objects.
bool convertKeys(const json& keys, const char* timeline, ordered_json& out, std::string& error) {
    if (!keys.is_array() || keys.empty()) {
        error = std::string(timeline) + " needs a list of keys";
        return false;
    }
    const bool rotate = std::string(timeline) == "rotate";
    out = ordered_json::array();
    float last = -1;
    for (const json& k : keys) {
        // A rotate key is a pair and the other kinds are triples: [0.5, 30] becomes time 0.5 and
        // angle 30, while [0.5, 1, 1.2] becomes time 0.5, x 1 and y 1.2.
        if (!k.is_array() || k.size() != (rotate ? 2u : 3u)) {
            error = std::string(timeline) + " keys are [time, " + (rotate ? "angle]" : "x, y]");
            return false;
        }
        // The types are checked before get<float>() below, which would throw on text instead of
        // giving a message.
        for (const json& v : k) {
            if (!v.is_number()) {
                error = std::string(timeline) + " keys must be numbers";
                return false;
            }
        }
        const float t = k[0].get<float>();
        // Only a step backwards is refused, so keys may share a time: 0, 0.5, 0.5 passes and 0,
        // 0.5, 0.4 does not.
        if (t < last) {
            error = std::string(timeline) + " keys must be in time order";
            return false;
        }
        last = t;
        if (rotate) {
            out.push_back({{"time", t}, {"angle", k[1].get<float>()}});
        } else {
            out.push_back({{"time", t}, {"x", k[1].get<float>()}, {"y", k[2].get<float>()}});
        }
    }
    return true;
}

// Draws a region from its SVG source, which every region needs.
DrawRegion fromSources(const RegionSources& sources, const std::string& page,
                       const std::map<uint32_t, Colour>& swap) {
    // The page name and the swap are copied into the function, but sources is held by reference,
    // so the RegionSources must outlive it. build() uses the function only within the writePage()
    // call it is made for.
    return [&sources, page, swap](Canvas& c, const std::string& region, std::string& error) {
        const RegionSources::Source source = sources.find(page, region, swap);
        if (source.svg.empty()) {
            error = "no art for the region " + region + " (" + source.path + ")";
            return false;
        }
        if (!renderSvg(source.svg, c, error)) {
            error = source.path + ": " + error;
            return false;
        }
        return true;
    };
}

}  // namespace

// Builds the whole document in memory and writes it last, so a bad animation writes nothing to
// path. animations holds the definitions by name and names lists those this skeleton gets, so
// several skeletons can share one definition. ordered_json keeps the keys in the order they are
// added here.
bool SkeletonPack::writeSkeleton(const std::string& path, const Rig& rig, const json& animations,
                                 const json& names, std::string& error) const {
    float box[4];
    setupBounds(rig, box);
    ordered_json sk;
    sk["skeleton"] = {{"width", std::round(box[2] - box[0])},
                      {"height", std::round(box[3] - box[1])}};
    std::set<std::string> boneNames;
    ordered_json bones = ordered_json::array();
    for (const BoneDef& b : rig.bones) {
        ordered_json j{{"name", b.name}};
        // A bone without a parent gets only its name; its position, rotation and length are not
        // written.
        if (!b.parent.empty()) {
            j["parent"] = b.parent;
            j["x"] = b.x, j["y"] = b.y, j["rotation"] = b.rotation;
            j["scaleX"] = 1, j["scaleY"] = 1, j["length"] = b.length;
        }
        bones.push_back(j);
        boneNames.insert(b.name);
    }
    sk["bones"] = bones;
    ordered_json slots = ordered_json::array();
    ordered_json skin = ordered_json::object();
    for (const AttachmentDef& a : rig.attachments) {
        slots.push_back({{"name", a.slot}, {"bone", a.bone}, {"attachment", a.region}});
        skin[a.slot][a.region] = {{"x", a.x},          {"y", a.y},    {"rotation", a.rotation},
                                  {"scaleX", 1},       {"scaleY", 1}, {"width", a.width},
                                  {"height", a.height}};
    }
    // Alternatives go into the skin but get no slot entry, so none is a slot's starting
    // attachment; an animation brings one in through its "slots" part.
    for (const AttachmentDef& a : rig.alternatives) {
        skin[a.slot][a.region] = {{"x", a.x},          {"y", a.y},    {"rotation", a.rotation},
                                  {"scaleX", 1},       {"scaleY", 1}, {"width", a.width},
                                  {"height", a.height}};
    }
    sk["slots"] = slots;
    sk["skins"] = {{"default", skin}};
    ordered_json anims = ordered_json::object();
    for (const json& nameJ : names) {
        const std::string name = nameJ.get<std::string>();
        // The check has to come first because animations is const, and operator[] on a const
        // object must not be given a missing key.
        if (!animations.contains(name)) {
            error = "animation \"" + name + "\" is not defined";
            return false;
        }
        ordered_json boneTimelines = ordered_json::object();
        ordered_json slotTimelines = ordered_json::object();
        for (const auto& [bone, timelines] : animations[name].items()) {
            // "slots": {"slot": "attachment"} shows that attachment from the start on.
            if (bone == "slots") {
                for (const auto& [slot, shown] : timelines.items()) {
                    // The skin holds both the attachments and the alternatives by now, so either
                    // can be named. The type is tested before get() so that a value other than a
                    // string ends in the message below and not in an exception.
                    if (!skin.contains(slot) || !shown.is_string() ||
                        !skin[slot].contains(shown.get<std::string>())) {
                        error = "animation \"" + name + "\": the rig has no attachment " +
                                shown.dump() + " in slot \"" + slot + "\"";
                        return false;
                    }
                    slotTimelines[slot]["attachment"] =
                        ordered_json::array({{{"time", 0}, {"name", shown}}});
                }
                continue;
            }
            if (!boneNames.count(bone)) {
                error = "animation \"" + name + "\": the rig has no bone \"" + bone + "\"";
                return false;
            }
            for (const auto& [kind, keys] : timelines.items()) {
                // convertKeys() treats whatever is not rotate as an x, y timeline, so unknown
                // kinds have to be stopped here.
                if (kind != "rotate" && kind != "translate" && kind != "scale") {
                    error = "animation \"" + name + "\": unknown timeline \"" + kind + "\"";
                    return false;
                }
                ordered_json converted;
                if (!convertKeys(keys, kind.c_str(), converted, error)) {
                    // convertKeys() knows only the timeline, so the animation and the bone are put
                    // in front of its message.
                    error = "animation \"" + name + "\" bone \"" + bone + "\": " + error;
                    return false;
                }
                boneTimelines[bone][kind] = converted;
            }
        }
        anims[name] = {{"bones", boneTimelines}};
        // "bones" is written even when it is empty, "slots" only when the animation sets one.
        if (!slotTimelines.empty()) anims[name]["slots"] = slotTimelines;
    }
    sk["animations"] = anims;
    if (!writeText(path, sk.dump(1) + "\n")) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Parts missing from the source count as empty, so a source without germs still gives the look
// pages. written and pages are added to as files are finished and are not cleared first.
bool SkeletonPack::build(const std::string& sourceJson, const std::string& artDir,
                         const std::string& outDir, std::vector<std::string>& written,
                         std::map<std::string, std::pair<int, int>>& pages, std::string& error) {
    json j;
    if (!readJsonObject(sourceJson, j, error)) return false;
    const json animations = j.value("animations", json::object());
    const json figures = j.value("figures", json::array());
    std::vector<std::string> girlPages;
    // Looks count from 1 in the file names and in looks_.get(), while girlPages counts from 0,
    // hence the n - 1 below.
    for (size_t n = 1; n <= looks_.size(); ++n) girlPages.push_back("Girl_" + std::to_string(n));
    RegionSources girlArt;
    if (!girlArt.read(artDir, "Girl", girlPages, figureRegions(), error)) return false;
    for (size_t n = 1; n <= looks_.size(); ++n) {
        const std::string pageName = girlPages[n - 1] + ".png";
        std::map<uint32_t, Colour> swap;
        if (!paletteSwap(looks_.get(1).palette, looks_.get(int(n)).palette, swap, error)) {
            error = "look " + std::to_string(n) + ": " + error;
            return false;
        }
        std::string atlas;
        std::pair<int, int> size;
        if (!writePage(figureRegions(), fromSources(girlArt, girlPages[n - 1], swap), outDir,
                       pageName, atlas, size, error)) {
            return false;
        }
        pages[pageName] = size;
        written.push_back(pageName);
        for (const json& f : figures) {
            const std::string prefix = f.value("prefix", std::string());
            Rig rig;
            // An empty prefix stops the test before figureRig() is called, which is why error can
            // still be empty below and "no prefix" is put in.
            if (prefix.empty() || !figureRig(f.value("view", std::string()),
                                             f.value("stance", std::string("stand")), rig, error)) {
                error = "figure \"" + prefix + "\": " + (error.empty() ? "no prefix" : error);
                return false;
            }
            // For look 2 the prefix "Pose_" gives Pose_2.json and Pose_2.atlas. The figures of a
            // look all get the same atlas text, which names the one page Girl_2.png.
            const std::string base = prefix + std::to_string(n);
            if (!writeSkeleton((fs::path(outDir) / (base + ".json")).string(), rig, animations,
                               f.value("animations", json::array()), error) ||
                !writeText((fs::path(outDir) / (base + ".atlas")).string(), atlas)) {
                error = base + ": " + error;
                return false;
            }
            written.push_back(base + ".json");
            written.push_back(base + ".atlas");
        }
    }
    // The germs: each a name and its colour (tones as a look's); the first one's is the palette
    // the shared germ art is drawn in.
    struct Germ {
        std::string name;
        Palette palette;
        json animations;
    };
    std::vector<Germ> germs;
    for (const json& g : j.value("germs", json::array())) {
        Germ germ{g.value("name", std::string()), {}, g.value("animations", json::array())};
        std::vector<Colour> tones;
        if (germ.name.empty() || !g.contains("colour") || !readTones(g["colour"], tones)) {
            error = "a germ needs a name and a colour";
            return false;
        }
        // Each germ's palette has this single entry under the same name, so the palettes handed to
        // paletteSwap() have the same shape.
        germ.palette.entries.emplace_back("colour", tones);
        germs.push_back(germ);
    }
    std::vector<std::string> germPages;
    for (const Germ& g : germs) germPages.push_back(g.name);
    RegionSources germArt;
    if (!germArt.read(artDir, "Germ", germPages, germRegions(), error)) return false;
    for (const Germ& g : germs) {
        std::map<uint32_t, Colour> swap;
        // front() is reached only when there is a germ, since an empty list skips the loop.
        if (!paletteSwap(germs.front().palette, g.palette, swap, error)) {
            error = g.name + ": " + error;
            return false;
        }
        std::string atlas;
        std::pair<int, int> size;
        // The page has to come first because it yields the atlas text that the last step writes;
        // the chain stops at the first step that fails.
        if (!writePage(germRegions(), fromSources(germArt, g.name, swap), outDir, g.name + ".png",
                       atlas, size, error) ||
            !writeSkeleton((fs::path(outDir) / (g.name + ".json")).string(), germRig(), animations,
                           g.animations, error) ||
            !writeText((fs::path(outDir) / (g.name + ".atlas")).string(), atlas)) {
            error = g.name + ": " + error;
            return false;
        }
        pages[g.name + ".png"] = size;
        for (const char* ext : {".png", ".json", ".atlas"}) written.push_back(g.name + ext);
    }
    return true;
}

}  // namespace pack
