#pragma once

#include <string_view>

namespace engine {

/// True when the bytes are well-formed UTF-8: no stray continuation bytes, no truncated,
/// overlong or surrogate sequences and nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace engine
