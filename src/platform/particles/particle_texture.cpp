// Editors write the texture's name relative to the emitter file and usually embed the image
// too; a file found on disk wins, so an artist can swap the image without re-exporting.
#include "platform/particles/particle_texture.h"

#include <cstring>
#include <filesystem>

#include "platform/data/embedded_data.h"
#include "platform/engine.h"
#include "platform/services/asset_limits.h"
#include "platform/services/regular_file.h"

namespace eng {

namespace {

constexpr size_t kMaxImageBytes = kMaxImageFileBytes;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

std::string folderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

bool assetExists(Engine& engine, const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(engine.assetPath(name), ec);
}

// The image bytes of textureImageData, or empty with error filled.
std::string embeddedImage(const std::string& base64, std::string& error) {
    std::optional<std::string> raw = decodeBase64(base64);
    if (!raw) {
        error = "is not base64";
        return {};
    }
    if (!looksCompressed(*raw)) return std::move(*raw);
    std::optional<std::string> image = inflateData(*raw, kMaxImageBytes, error);
    return image ? std::move(*image) : std::string();
}

// A look at the first bytes only.
bool startsAsPng(Engine& engine, const std::string& name) {
    const FileBytes head = readRegularFileHead(engine.assetPath(name), 8, kMaxImageFileBytes);
    return head.ok && head.bytes.size() == 8 &&
           std::memcmp(head.bytes.data(), kPngSignature, 8) == 0;
}

}  // namespace

bool readParticleAsset(const std::string& name, size_t limit, std::string& out) {
    FileBytes file = readRegularFile(Engine::current().assetPath(name), limit);
    if (!file.ok) return false;
    out = std::move(file.bytes);
    return true;
}

TexturePtr loadEmitterTexture(const EmitterConfig& c, const std::string& emitterFile) {
    Engine& engine = Engine::current();
    const std::string besideFile = folderOf(emitterFile) + c.textureFileName;
    if (!c.textureFileName.empty()) {
        for (const std::string& name : {besideFile, c.textureFileName}) {
            if (!assetExists(engine, name)) continue;
            // The image cache sizes PNG files only; others (the editor's TIFFs) are read
            // here and decoded from memory.
            std::string bytes;
            if (startsAsPng(engine, name) || !readParticleAsset(name, kMaxImageBytes, bytes)) {
                return engine.textures().addImage(name);
            }
            return engine.textures().addImageData(name, std::move(bytes));
        }
    }
    if (c.textureImageData.empty()) return engine.textures().addImage(besideFile);
    const std::string key = emitterFile + ":textureImageData";
    std::string error;
    std::string image = embeddedImage(c.textureImageData, error);
    if (!image.empty()) return engine.textures().addImageData(key, std::move(image));
    if (error.empty()) error = "is empty";
    engine.platform().log("ParticleSystem: %s: the embedded texture %s; drawing a placeholder",
                          emitterFile.c_str(), error.c_str());
    auto placeholder = std::make_shared<Texture>();
    placeholder->name = key;
    placeholder->size = {64, 64};
    placeholder->missing = true;
    return placeholder;
}

}  // namespace eng
