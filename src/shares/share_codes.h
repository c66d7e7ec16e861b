#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Extraction codes written beside share links in free text (a title, a snippet, a message):
// "提取码：abcd", "访问码:1234", "密码：xy9", "pwd: 8k2m", the colon ASCII or full-width.
namespace shareseek {

struct CodeMention {
    std::size_t begin = 0, end = 0; // the whole mention, marker to code, in bytes of the text
    std::string code;
};

// Every code mention of `utf8`, in order; a code is a run of ASCII letters and digits of at
// most `maxLength` characters (a longer run is no code).
std::vector<CodeMention> codeMentions(std::string_view utf8, std::size_t maxLength = 8);

// How near a code must stand to its link, in characters.
inline constexpr std::size_t codeBeforeLink = 20;
inline constexpr std::size_t codeAfterLink = 10;

// The code written nearest the link at bytes [linkBegin, linkEnd) of `utf8`: a mention ending
// at most 20 characters before it or beginning at most 10 after it; nothing when none does.
std::optional<std::string> codeBesideLink(std::string_view utf8, std::size_t linkBegin,
                                          std::size_t linkEnd, std::size_t maxLength = 8);

} // namespace shareseek
