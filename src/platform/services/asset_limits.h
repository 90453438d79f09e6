// The largest asset files the engine reads, by kind. Real assets are a few megabytes at most;
// the limits stop a damaged download or a link to an endless device from taking all memory.
#pragma once

#include <cstddef>

namespace eng {

inline constexpr size_t kMaxImageFileBytes = size_t(16) << 20;     // .png
inline constexpr size_t kMaxSoundFileBytes = size_t(16) << 20;     // .mp3 (the music is one)
inline constexpr size_t kMaxSkeletonFileBytes = size_t(16) << 20;  // skeleton .json, .atlas
inline constexpr size_t kMaxPlistFileBytes = size_t(4) << 20;      // emitters, the text table
inline constexpr size_t kMaxManifestFileBytes = size_t(4) << 20;   // manifest.json

}  // namespace eng
