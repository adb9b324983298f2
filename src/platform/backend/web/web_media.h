// PNG and Ogg Vorbis in the browser build, through stb_image / stb_image_write / stb_vorbis
// (Debian's libstb-dev headers; libpng and libvorbis are not built for the page). Only the
// game's own packed assets reach them: the page decodes nothing from the network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zs::web {

/// Decodes a PNG to RGBA8, top row first. False with `error` when it is not a PNG, is damaged,
/// or is larger than `maxSide` a side or `maxBytes` decoded (checked before decoding).
bool DecodePng(const std::vector<uint8_t>& bytes, int maxSide, size_t maxBytes, int& w, int& h,
               std::vector<uint8_t>& rgba, std::string* error);
/// Writes RGBA8 pixels (top row first) to a PNG file.
bool WritePng(const std::string& path, int w, int h, const uint8_t* rgba, std::string* error);

}  // namespace zs::web
