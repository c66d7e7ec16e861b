#pragma once

#include <string>
#include <string_view>
#include <vector>

// The form titles, snippets and keywords are compared in. Full-width letters and digits are
// folded to ASCII, ASCII letters to lower case, traditional characters to simplified ones
// where the table has them; brackets, punctuation and symbols separate words. A run of ASCII
// letters and digits is a word of its own, with one space on either side. Chinese is written
// without spaces between words, so a space or a bracket between two Chinese characters
// separates nothing and is dropped: "【流浪 地球】2" and "流浪地球 2" read alike. Words that
// tell the resolution or the edition (4K, 1080p, 蓝光, 国语, 中字, 全集, 完结, ...) are left out:
// they say nothing of which film or series a row is.
namespace shareseek::rank {

// `keepNoise`: for a keyword of noise words alone, where they are what is sought.
std::u32string foldedText(std::string_view utf8, bool keepNoise = false);

// The words of a keyword as the user separated them (by spaces or punctuation), an ASCII run
// apart from the characters beside it, each folded and without the noise words; `noiseOnly`
// tells that the keyword is noise words alone, which are then kept as its words.
std::vector<std::u32string> keywordWords(std::string_view utf8, bool* noiseOnly = nullptr);

// Whether `c` is an ASCII letter or digit (a word's edge that must not touch another one).
inline bool isAsciiWordChar(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z');
}

} // namespace shareseek::rank
