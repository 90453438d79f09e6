// Texture cache: one shared entry per image name; a missing image becomes a placeholder of
// the size its image source reports.
#include "platform/core/texture.h"

#include <algorithm>

#include "platform/core/image_header.h"
#include "platform/engine.h"

namespace eng {

namespace {
constexpr Size kPlaceholderSize{64.f, 64.f};
}

// Failures are cached too, so the source is probed once per name until removeAllTextures() empties
// the cache.
TexturePtr TextureCache::addImage(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    // Stands when there is no source, or when a failed probe leaves size untouched.
    Size size = kPlaceholderSize;
    const bool ok = source_ && source_->probe(name, size);
    tex->size = size;
    tex->missing = !ok;
    cache_.emplace(name, tex);
    return tex;
}

// Shares its keys with addImage(): if the name is already cached, that entry is returned and the
// new bytes are dropped.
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
    // Four bytes per pixel: a 1024 x 1024 image counts as 4 MiB.
    const auto bytesOf = [](const Texture& t) {
        return static_cast<size_t>(t.size.width) * static_cast<size_t>(t.size.height) * 4;
    };
    // A count of 1 means the cache's own pointer is the last one; the lambdas take references so
    // as not to raise it.
    const auto unused = [](const TexturePtr& t) { return t.use_count() == 1 && t->backend; };
    // Those held again (or gone from the cache) leave the list; the newly unused join its end.
    std::deque<std::string> still;
    size_t bytes = 0;
    for (const std::string& name : kept_) {
        auto it = cache_.find(name);
        if (it == cache_.end() || !unused(it->second)) continue;
        still.push_back(name);
        bytes += bytesOf(*it->second);
    }
    // Newcomers join in name order, the map's order; the search keeps a name already carried over
    // from being listed and counted twice.
    for (auto& [name, texture] : cache_) {
        if (!unused(texture) || std::find(still.begin(), still.end(), name) != still.end())
            continue;
        still.push_back(name);
        bytes += bytesOf(*texture);
    }
    // Drops from the front, the longest unused. Three 1024 x 1024 images make 12 MiB; dropping one
    // leaves 8, which is not over the limit, so the other two stay. Entries remain in the cache
    // without their pixels, and at() finds each name because both loops above took it from there.
    while (bytes > kKeptUnusedBytes && !still.empty()) {
        Texture& t = *cache_.at(still.front());
        bytes -= bytesOf(t);
        t.backend.reset();
        still.pop_front();
    }
    kept_.swap(still);
    keptBytes_ = bytes;
}

}  // namespace eng
