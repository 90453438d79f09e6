// Where an emitter's texture comes from: the image it names, looked up beside the emitter
// file first and then under the asset root, else the image the file embeds (base64 of a
// PNG or TIFF, gzipped or not).
#pragma once

#include <string>

#include "platform/core/texture.h"
#include "platform/particles/emitter_config.h"

namespace eng {

// Never null: when neither is usable, a placeholder with one log line.
TexturePtr loadEmitterTexture(const EmitterConfig& config, const std::string& emitterFile);

// Every file the particle loader reads (emitters, their images) goes through here: the
// asset's bytes, or false when it cannot be read or is larger than limit.
bool readParticleAsset(const std::string& name, size_t limit, std::string& out);

}  // namespace eng
