#pragma once

#include <span>
#include <string_view>

namespace shareseek {

// Whether `text` holds any of `words`, byte for byte.
inline bool holdsAny(std::string_view text, std::span<const std::string_view> words) {
    for (const std::string_view word : words)
        if (text.find(word) != std::string_view::npos)
            return true;
    return false;
}

} // namespace shareseek
