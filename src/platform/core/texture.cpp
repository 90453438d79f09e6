// Texture cache: one shared entry per image name; a missing image becomes a placeholder of
// the size its image source reports.
#include "platform/core/texture.h"

#include "platform/core/image_header.h"
#include "platform/engine.h"

namespace eng {

namespace {
constexpr Size kPlaceholderSize{64.f, 64.f};
}

TexturePtr TextureCache::addImage(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    Size size = kPlaceholderSize;
    const bool ok = source_ && source_->probe(name, size);
    tex->size = size;
    tex->missing = !ok;
    cache_.emplace(name, tex);
    return tex;
}

TexturePtr TextureCache::addImageData(const std::string& name, std::string bytes) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    tex->size = kPlaceholderSize;
    std::string error;
    if (imageSizeOf(bytes, tex->size, error)) {
        tex->encoded = std::make_shared<const std::string>(std::move(bytes));
    } else {
        tex->size = kPlaceholderSize;
        tex->missing = true;
        if (Engine* e = Engine::currentOrNull()) {
            e->platform().log("image \"%s\" %s; drawing a placeholder", name.c_str(),
                              error.c_str());
        }
    }
    cache_.emplace(name, tex);
    return tex;
}

void TextureCache::releaseUnusedPixels() {
    for (auto& [name, texture] : cache_) {
        if (texture.use_count() == 1) texture->backend.reset();
    }
}

}  // namespace eng
