// Reads the IHDR chunk of a PNG: the 8-byte signature, then the chunk length and type, then
// width and height as big-endian 32-bit integers.
#include "platform/core/png_image_source.h"

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/services/platform.h"

namespace eng {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kMaxSide = 1u << 15;  // anything larger is a corrupt header
constexpr Size kDefaultSize{64.f, 64.f};

uint32_t readBE32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool readPngSize(const std::string& path, Size& size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    if (std::memcmp(h, kPngSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    const uint32_t w = readBE32(h + 16), hh = readBE32(h + 20);
    if (w == 0 || hh == 0 || w > kMaxSide || hh > kMaxSide) return false;
    size = {float(w), float(hh)};
    return true;
}

}  // namespace

PngImageSource::PngImageSource(std::string assetRoot, Platform* log)
    : root_(std::move(assetRoot)), log_(log) {}

bool PngImageSource::probe(const std::string& name, Size& size) {
    // Absolute names are files the game wrote itself (the pause snapshot in the writable
    // folder); the renderer reads them the same way.
    const std::string path = !name.empty() && name[0] == '/' ? name : root_ + name;
    if (!name.empty() && readPngSize(path, size)) return true;
    loadManifest();
    auto it = manifest_.find(name);
    size = it != manifest_.end() ? it->second : kDefaultSize;
    if (log_ && reported_.insert(name).second) {
        log_->log("image \"%s\" is missing or unreadable; drawing a %gx%g placeholder",
                  name.c_str(), double(size.width), double(size.height));
    }
    return false;
}

void PngImageSource::loadManifest() {
    if (manifestLoaded_) return;
    manifestLoaded_ = true;
    std::ifstream in(root_ + "manifest.json");
    if (!in) return;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        if (log_)
            log_->log("asset manifest %smanifest.json is not valid JSON; ignored", root_.c_str());
        return;
    }
    auto images = j.find("images");
    if (images == j.end() || !images->is_object()) return;
    for (auto it = images->begin(); it != images->end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
            const float w = v[0].get<float>(), h = v[1].get<float>();
            if (w >= 0 && h >= 0) manifest_[it.key()] = {w, h};
        }
    }
}

}  // namespace eng
