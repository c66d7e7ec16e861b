#pragma once

#include <cstddef>
#include <string_view>

// Byte strings read with ASCII letter case ignored, as markup, hosts and schemes are; bytes
// above 0x7F are compared as they are.
namespace shareseek::ascii {

inline char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    return true;
}

// Where `needle` (lower-case ASCII) next occurs in `hay` from `from`; npos when it does not.
inline std::size_t findIgnoringCase(std::string_view hay, std::string_view needle,
                                    std::size_t from = 0) {
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (startsWithIgnoringCase(hay.substr(i), needle))
            return i;
    return std::string_view::npos;
}

} // namespace shareseek::ascii
