#pragma once

#include <string>
#include <string_view>

// A path on Linux is bytes, in the programs it is UTF-16. Bytes that are not valid UTF-8 each
// stand for themselves as a lone surrogate U+DC80..U+DCFF (U+DC00 + byte), so every path read
// from the system goes back to it byte for byte. Valid UTF-8 decodes as usual; an encoded
// surrogate (ED B2 80) is not valid UTF-8, so its three bytes are escaped one by one.
namespace texts {

inline constexpr char16_t FirstEscapedByte = u'\xDC80';
inline constexpr char16_t LastEscapedByte = u'\xDCFF';

std::u16string DecodePath(std::string_view bytes);

// The inverse of DecodePath. A lone surrogate that stands for no byte (one the user typed, say)
// becomes U+FFFD.
std::string EncodePath(std::u16string_view path);

// The path for a message or a title: each escaped byte shown as \xNN, never as a lone
// surrogate that no font can draw.
std::u16string ReadablePath(std::u16string_view path);

} // namespace texts
