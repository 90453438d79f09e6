// Binary data embedded in text files: base64 text, and zlib or gzip streams (emitter files
// carry their texture as base64 of a gzipped image).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The bytes of base64 text; whitespace is skipped, "=" padding optional. nullopt for any
// other character or a dangling last character.
std::optional<std::string> decodeBase64(std::string_view text);

// The bytes of a gzip or zlib stream, or nullopt with error filled when the data is neither,
// is cut short, or would unpack to more than maxBytes.
std::optional<std::string> inflateData(std::string_view data, size_t maxBytes, std::string& error);

// True when the data starts like a gzip or zlib stream.
bool looksCompressed(std::string_view data);

}  // namespace eng
