// Reads the IHDR chunk of a PNG: the 8-byte signature, then the chunk length and type, then
// width and height as big-endian 32-bit integers.
#include "platform/core/null/png_image_source.h"

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/services/asset_limits.h"
#include "platform/services/platform.h"
#include "platform/services/regular_file.h"

namespace eng {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kMaxSide = 1u << 15;  // anything larger is a corrupt header
constexpr Size kDefaultSize{64.f, 64.f};

uint32_t readBE32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Empty when size was read; otherwise why not.
std::string readPngSize(const std::string& path, Size& size) {
    const FileBytes head = readRegularFileHead(path, 24, kMaxImageFileBytes);
    if (!head.ok) return head.missing ? "no such file" : head.error;
    const auto* h = reinterpret_cast<const unsigned char*>(head.bytes.data());
    if (head.bytes.size() < 24 || std::memcmp(h, kPngSignature, 8) != 0 ||
        std::memcmp(h + 12, "IHDR", 4) != 0)
        return "not a PNG";
    const uint32_t w = readBE32(h + 16), hh = readBE32(h + 20);
    if (w == 0 || hh == 0 || w > kMaxSide || hh > kMaxSide) return "implausible image size";
    size = {float(w), float(hh)};
    return {};
}

bool sideInRange(double v) {
    return std::isfinite(v) && v >= 1 && v <= kMaxSide;
}

}  // namespace

PngImageSource::PngImageSource(std::string assetRoot, Platform* log)
    : root_(std::move(assetRoot)), log_(log) {}

bool PngImageSource::probe(const std::string& name, Size& size) {
    // Absolute names are files the game wrote itself (the pause snapshot in the writable
    // folder); the renderer reads them the same way.
    const std::string path = !name.empty() && name[0] == '/' ? name : root_ + name;
    const std::string why = name.empty() ? "no name" : readPngSize(path, size);
    if (why.empty()) return true;
    loadManifest();
    auto it = manifest_.find(name);
    size = it != manifest_.end() ? it->second : kDefaultSize;
    if (log_ && reported_.insert(name).second) {
        log_->log("image \"%s\" is missing or unreadable (%s); drawing a %gx%g placeholder",
                  name.c_str(), why.c_str(), double(size.width), double(size.height));
    }
    return false;
}

void PngImageSource::loadManifest() {
    if (manifestLoaded_) return;
    manifestLoaded_ = true;
    const std::string path = root_ + "manifest.json";
    const FileBytes file = readRegularFile(path, kMaxManifestFileBytes);
    if (!file.ok) {
        if (log_ && !file.missing)
            log_->log("asset manifest %s cannot be read (%s); ignored", path.c_str(),
                      file.error.c_str());
        return;
    }
    nlohmann::json j = nlohmann::json::parse(file.bytes, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        if (log_) log_->log("asset manifest %s is not valid JSON; ignored", path.c_str());
        return;
    }
    auto images = j.find("images");
    if (images == j.end() || !images->is_object()) return;
    for (auto it = images->begin(); it != images->end(); ++it) {
        const nlohmann::json& v = it.value();
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) continue;
        // Doubles: a float would turn 1e39 into infinity before the check.
        const double w = v[0].get<double>(), h = v[1].get<double>();
        if (sideInRange(w) && sideInRange(h)) {
            manifest_[it.key()] = {float(w), float(h)};
        } else if (log_) {
            log_->log("asset manifest: size %s of \"%s\" is not between 1 and %u; ignored",
                      v.dump().c_str(), it.key().c_str(), unsigned(kMaxSide));
        }
    }
}

}  // namespace eng
