// A renderer that keeps every textured quad it is asked to draw, so tests can check what a
// node would put on screen: which image, which part of it, where and how.
#pragma once

#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace enginetest {

struct DrawRecord {
    std::string texture;
    eng::Rect src, dst;
    eng::DrawParams params;

    // The world point where the quad's centre lands.
    eng::Vec2 centre() const { return params.toWorld.apply({dst.midX(), dst.midY()}); }
};

class DrawRecorder : public eng::Renderer {
  public:
    void drawTexture(const eng::Texture& tex, const eng::Rect& src, const eng::Rect& dst,
                     const eng::DrawParams& params) override {
        records.push_back(DrawRecord{tex.name, src, dst, params});
    }
    std::vector<DrawRecord> records;
};

}  // namespace enginetest
