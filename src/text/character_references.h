#pragma once

#include "text/text.h"

#include <string>
#include <string_view>

// Character references of HTML pages, as results pages and verification pages write them.
namespace shareseek {

// `html` with character references (&amp; &lt; &#160; &#x4E2D; ...) decoded into code page
// 936; one that names no character, or one code page 936 lacks, stays as written.
Text decodeCharacterReferences(const Text& html);

// The same for UTF-8 text, where every character can be written.
std::string decodeCharacterReferencesUtf8(std::string_view html);

} // namespace shareseek
