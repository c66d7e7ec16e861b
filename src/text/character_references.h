#pragma once

#include "text/text.h"

// Character references of HTML pages, as results pages and verification pages write them.
namespace shareseek {

// `html` with character references (&amp; &lt; &#160; &#x4E2D; ...) decoded into code page
// 936; one that names no character, or one code page 936 lacks, stays as written.
Text decodeCharacterReferences(const Text& html);

} // namespace shareseek
