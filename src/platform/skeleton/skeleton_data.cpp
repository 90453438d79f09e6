// Loading: the atlas and the JSON are read and checked whole before any texture is asked for;
// the page images sit beside the atlas. A skeleton some node still uses is not loaded again.
#include "platform/skeleton/skeleton_data.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/services/asset_limits.h"
#include "platform/services/log_text.h"
#include "platform/services/regular_file.h"
#include "platform/skeleton/json_fields.h"
#include "platform/skeleton/skeleton_reader.h"

namespace eng {

namespace {

// Every file the skeleton loader reads goes through here: a regular file of a sane size, or
// false with why not in error.
bool readAssetFile(const std::string& name, std::string& out, std::string& error) {
    FileBytes file = readRegularFile(Engine::current().assetPath(name), kMaxSkeletonFileBytes);
    if (!file.ok) {
        error = "cannot read " + name + ": " + file.error;
        return false;
    }
    out = std::move(file.bytes);
    return true;
}

// What tells a file's versions apart: when it was written and its size.
struct FileStamp {
    std::filesystem::file_time_type written{};
    std::uintmax_t bytes = 0;
    bool operator==(const FileStamp&) const = default;
};

// Null when the file cannot be looked at.
std::optional<FileStamp> stampOf(const std::string& path) {
    std::error_code ec;
    FileStamp s;
    s.written = std::filesystem::last_write_time(path, ec);
    if (!ec) s.bytes = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return s;
}

// A skeleton as loaded, kept for as long as some node uses it: a hall puts a dozen customers
// together from the same few files at once, and parsing is most of the work.
struct Loaded {
    std::string json, atlas;  // full paths
    FileStamp jsonStamp, atlasStamp;
    float scale = 0;
    const TextureCache* textures = nullptr;  // whose page textures it holds
    std::string skipped;
    std::weak_ptr<const SkeletonData> data;
};

std::vector<Loaded>& loadedSkeletons() {
    static std::vector<Loaded> loaded;
    return loaded;
}

// The last few loaded stay even when no node uses them: a customer changes her pose by a new
// node of another file, the one before going.
constexpr size_t kKeptRecent = 32;
std::vector<std::shared_ptr<const SkeletonData>>& recentSkeletons() {
    static std::vector<std::shared_ptr<const SkeletonData>> recent;
    return recent;
}

void keepRecent(const std::shared_ptr<const SkeletonData>& data) {
    std::vector<std::shared_ptr<const SkeletonData>>& recent = recentSkeletons();
    std::erase(recent, data);
    recent.push_back(data);
    if (recent.size() > kKeptRecent) recent.erase(recent.begin());
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& jsonText, const Atlas& atlas,
                                                  float scale, std::string& error,
                                                  std::string* skipped) {
    if (!std::isfinite(scale)) {
        error = "bad skeleton scale";
        return nullptr;
    }
    try {
        auto data = std::make_shared<SkeletonData>();
        const nlohmann::json root = nlohmann::json::parse(jsonText);
        SkeletonReader reader(*data, atlas, scale);
        reader.read(root);
        for (const AtlasPage& page : atlas.pages()) data->pageSizes_.push_back(page.size);
        if (skipped) *skipped = reader.skippedLine();
        return data;
    } catch (const std::exception& e) {
        // A parse error shows the bytes the reader stopped at, whatever they were.
        error = escapedForLog(e.what());
        return nullptr;
    }
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& jsonFile,
                                                       const std::string& atlasFile, float scale,
                                                       std::string& error, std::string* skipped) {
    Engine& engine = Engine::current();
    const std::string jsonPath = engine.assetPath(jsonFile),
                      atlasPath = engine.assetPath(atlasFile);
    const std::optional<FileStamp> jsonStamp = stampOf(jsonPath), atlasStamp = stampOf(atlasPath);
    std::vector<Loaded>& loaded = loadedSkeletons();
    std::erase_if(loaded, [](const Loaded& l) { return l.data.expired(); });
    if (jsonStamp && atlasStamp) {
        for (const Loaded& l : loaded) {
            if (l.json != jsonPath || l.atlas != atlasPath || l.jsonStamp != *jsonStamp ||
                l.atlasStamp != *atlasStamp || l.scale != scale || l.textures != &engine.textures())
                continue;
            if (std::shared_ptr<const SkeletonData> data = l.data.lock()) {
                if (skipped) *skipped = l.skipped;
                keepRecent(data);
                return data;
            }
        }
    }
    std::string atlasText, jsonText;
    if (!readAssetFile(atlasFile, atlasText, error) || !readAssetFile(jsonFile, jsonText, error)) {
        return nullptr;
    }
    std::string atlasError;
    std::optional<Atlas> atlas = Atlas::parse(atlasText, atlasError);
    if (!atlas) {
        error = atlasFile + ": " + atlasError;
        return nullptr;
    }
    std::string jsonError, skippedHere;
    std::shared_ptr<SkeletonData> data = parse(jsonText, *atlas, scale, jsonError, &skippedHere);
    if (skipped) *skipped = skippedHere;
    if (!data) {
        error = jsonFile + ": " + jsonError;
        return nullptr;
    }
    // Page images sit beside the atlas; only a skeleton that loaded asks for them.
    const size_t slash = atlasFile.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1);
    for (size_t i = 0; i < atlas->pages().size(); ++i) {
        const AtlasPage& page = atlas->pages()[i];
        TexturePtr tex = engine.textures().addImage(folder + page.file);
        if (page.premultiplied) tex->premultiplied = true;
        // A page whose size the atlas leaves out takes its image's.
        if (page.size.width <= 0 || page.size.height <= 0) data->pageSizes_[i] = tex->size;
        data->pageTextures_.push_back(std::move(tex));
    }
    if (jsonStamp && atlasStamp) {
        loaded.push_back({jsonPath, atlasPath, *jsonStamp, *atlasStamp, scale, &engine.textures(),
                          skippedHere, data});
        keepRecent(data);
    }
    return data;
}

// Linear search by exact name, null when there is none. The pointer refers into animations_, so it
// is valid only while this SkeletonData lives.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations_) {
        if (a.name() == name) return &a;
    }
    return nullptr;
}

int SkeletonData::findBone(const std::string& name) const {
    const auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
}

int SkeletonData::findSlot(const std::string& name) const {
    const auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
}

void SkeletonData::addBone(BoneData bone) {
    // The first of a name wins, as a search from the front would find it.
    boneIndex_.emplace(bone.name, static_cast<int>(bones_.size()));
    bones_.push_back(std::move(bone));
}

void SkeletonData::addSlot(SlotData slot) {
    slotIndex_.emplace(slot.name, static_cast<int>(slots_.size()));
    slots_.push_back(std::move(slot));
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const Skin& s : skins_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

}  // namespace eng
