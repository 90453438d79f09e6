// Editors write the texture's name relative to the emitter file and usually embed the image
// too; a file found on disk wins, so an artist can swap the image without re-exporting.
#include "platform/particles/particle_texture.h"

#include <filesystem>

#include "platform/data/embedded_data.h"
#include "platform/engine.h"

namespace eng {

namespace {

constexpr size_t kMaxImageBytes = 64u << 20;  // far above any particle image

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

}  // namespace

TexturePtr loadEmitterTexture(const EmitterConfig& c, const std::string& emitterFile) {
    Engine& engine = Engine::current();
    const std::string besideFile = folderOf(emitterFile) + c.textureFileName;
    if (!c.textureFileName.empty()) {
        for (const std::string& name : {besideFile, c.textureFileName}) {
            if (assetExists(engine, name)) return engine.textures().addImage(name);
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
