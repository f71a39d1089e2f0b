#pragma once
// UTF-8 decoding for text layout.

#include <string>
#include <string_view>

namespace engine::text {

// The code point drawn in place of bytes that are not valid UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes `utf8` into code points. Invalid input (stray continuation bytes,
// truncated or overlong sequences, surrogates, values above U+10FFFF) never
// fails: each offending sequence becomes one U+FFFD, so a broken string still
// shows where it is broken instead of vanishing.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace engine::text
