// Textures by asset file name, shared by every sprite that shows them. The cache only finds
// sizes and keeps entries; a renderer back-end attaches its pixels on first draw.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/core/types.h"

namespace eng {

struct Texture {
    std::string name;      // asset file name, as the game asked for it
    Size size;             // pixels = design units
    bool missing = false;  // the file could not be read: drawn as a placeholder
    // Set when the image's colours are stored multiplied by their alpha (some atlas pages):
    // the back-end divides them back out when it decodes the pixels.
    bool premultiplied = false;
    // An image file's bytes held in memory (embedded in another file), decoded instead of
    // reading a file called name; null for ordinary images.
    std::shared_ptr<const std::string> encoded;
    // Back-end pixels (an SDL texture, say), created lazily by the renderer.
    std::shared_ptr<void> backend;
};
using TexturePtr = std::shared_ptr<Texture>;

// Finds an image's size (and validates it) without the renderer: PNG headers on disk, or the
// asset manifest's size for a missing file.
class ImageSource {
  public:
    virtual ~ImageSource() = default;
    // Fills size; false when the file is missing or unreadable (size may still be filled from
    // the manifest, for the placeholder).
    virtual bool probe(const std::string& name, Size& size) = 0;
};

class TextureCache {
  public:
    explicit TextureCache(ImageSource* source) : source_(source) {}
    // The cached texture, loading it on first use. Never null: a missing image gives a
    // placeholder texture (one log line the first time).
    TexturePtr addImage(const std::string& name);
    // A texture from an image file's bytes (PNG or TIFF) kept in memory; name is the cache
    // key and what logs call it. Never null: bytes that are not an image of a plausible size
    // give a placeholder (one log line).
    TexturePtr addImageData(const std::string& name, std::string bytes);
    // Forgets every entry; textures still held by nodes stay alive with them.
    void removeAllTextures() {
        cache_.clear();
        kept_.clear();
        keptBytes_ = 0;
    }
    // Lets go of the back-end pixels of the textures no node holds (they are decoded again
    // when next drawn), but for the most recently let go of, up to kKeptUnusedBytes of pixels:
    // a scene that went leaves little behind, and the scene that comes back (the hall, level
    // after level) need not decode its images again.
    void releaseUnusedPixels();
    static constexpr size_t kKeptUnusedBytes = 8u << 20;
    // Pixels (4 bytes each) of the textures no node holds whose back-end pixels are kept.
    size_t keptUnusedBytes() const { return keptBytes_; }
    size_t size() const { return cache_.size(); }
    void setSource(ImageSource* s) { source_ = s; }

  private:
    ImageSource* source_;
    std::map<std::string, TexturePtr> cache_;
    // Unused textures whose pixels are kept, the longest unused first.
    std::deque<std::string> kept_;
    size_t keptBytes_ = 0;
};

}  // namespace eng
