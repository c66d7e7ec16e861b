#pragma once

#include "text/ascii.h"
#include "text/text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading HTML a byte at a time, as the fixed pattern's hits are read. Markup is ASCII and a code
// page 936 trail byte is never below 0x40, so no '<', '>', '&', quote or space byte can stand
// inside a Chinese character: the same reading serves code page 936 and UTF-8 pages.
namespace shareseek::html {

bool isSpace(char c);

// Where `needle` (lower-case ASCII) next occurs in `hay` from `from`, ASCII case ignored.
using ascii::findIgnoringCase;

// The tag that opens at `at` ('<'), up to its '>' outside quotes; npos when it never closes.
std::size_t tagEnd(std::string_view page, std::size_t at);

// The text of `html` without its tags, character references decoded (into code page 936) and
// white-space runs made one space, none at either end.
Text plainText(std::string_view html);
// The same, of UTF-8 html, into UTF-8.
std::string plainTextUtf8(std::string_view html);

} // namespace shareseek::html
