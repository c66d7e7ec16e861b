#pragma once

#include "search/todays_layout.h"

#include <string_view>
#include <vector>

// The page's own text of each hit. The system's texts are code page 936, which lacks Korean,
// emoji and rarer characters ("?" stands for each); the page is UTF-8 and has them all.
namespace shareseek {

// Fills each hit's `pageTitle` and `pageSnippet` from the UTF-8 `body` the fixed pattern read
// them from: each hit's address is found again, in order, and its link text and abstract read
// after it as the pattern reads them. A text is kept only where it says, in code page 936,
// exactly what the system's text says.
void keepPageTexts(std::string_view body, std::vector<Hit>& hits);

} // namespace shareseek
