#pragma once

#include <string>
#include <string_view>

// A page made lighter for the HTML parser without changing what any reading of it finds: the
// parser's time goes by the byte, and most of a results page's bytes are scripts, styles and
// indentation.
namespace shareseek {

// The first `limit` bytes of `page` with the contents of its <script> and <style> elements
// left out (their tags kept) and each run of blanks made one: a newline where the run holds
// one, else a space. Texts read with their white space folded read the same from it.
std::string leanPage(std::string_view page, std::size_t limit);

} // namespace shareseek
