#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dotwerk {

// Looks at the structure of a BMP, GIF, JPEG or PNG file without decoding it and tells what is
// missing when the file was cut short (rows, blocks, its end marker). The decoders of these formats
// fill what is missing with black and report success, so a damaged picture would convert silently.
// Nothing when the file is whole, or of another format.
std::optional<std::string> pictureDamage(std::string_view bytes);

} // namespace dotwerk
