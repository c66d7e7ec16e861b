/*
 * Folds UTF-8 text into a comparable sequence of 32-bit characters, then splits it into words and
 * strips noise words. foldedCharacters maps each character and collapses separators, splitWords
 * cuts at separators and at ASCII/non-ASCII edges, and withoutNoise drops noise. foldedText joins
 * the words back, with spaces only beside ASCII words. keywordWords keeps the words apart instead.
 */
#include "rank/folded_text.h"

#include "rank/chinese_variants.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace shareseek::rank {

namespace {

constexpr char32_t separator = U' ';

// Noise of ASCII letters and digits: whole words only ("4k" is noise, "4kids" is not).
constexpr std::array<std::u32string_view, 27> asciiNoise = {
    U"4k",     U"8k",     U"2k",   U"1080p", U"1080i", U"720p", U"480p",  U"2160p",  U"4320p",
    U"hdr",    U"hdr10",  U"hd",   U"fhd",   U"uhd",   U"bd",   U"bdrip", U"bluray", U"remux",
    U"dvdrip", U"webrip", U"x264", U"x265",  U"h264",  U"h265", U"hevc",  U"mkv",    U"mp4"};

// Chinese noise, found anywhere in a run of characters; a longer one before a word it holds.
constexpr std::array<std::u32string_view, 17> chineseNoise = {
    U"中英字幕", U"中文字幕", U"国英双语", U"无删减", U"未删减", U"蓝光",
    U"原盘",     U"国语",     U"粤语",     U"中字",   U"字幕",   U"双语",
    U"全集",     U"完结",     U"超高清",   U"高清",   U"超清"};

char32_t folded(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) // full-width ASCII
        c -= 0xFEE0;
    if (c >= U'A' && c <= U'Z')
        return c - U'A' + U'a';
    return simplifiedOf(c);
}

bool separates(char32_t c) {
    if (c < 0x80)
        return !isAsciiWordChar(c);
    // This is applied after folding, so full-width letters and digits have already become ASCII
    // and are not caught by the U+FF00 range. U+3005 and U+3007 are kept as characters inside
    // words.
    return c < 0xC0 || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) ||
           (c >= 0x3000 && c <= 0x303F && c != 0x3005 && c != 0x3007) || c == 0x30FB ||
           (c >= 0xFE00 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF65) ||
           (c >= 0xFFE0 && c <= 0xFFFF) || (c >= 0x1F000 && c <= 0x1FAFF);
}

// Folded characters, each run of separators one space; a malformed byte separates too.
std::u32string foldedCharacters(std::string_view utf8) {
    std::u32string out;
    // The UTF-8 byte count bounds the number of characters, so one reservation suffices.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = utf8::charLength(utf8.substr(at));
        char32_t c = separator;
        // A length of 0 marks a malformed byte: it is skipped alone and read as a separator.
        if (length == 0) {
            ++at;
        } else {
            c = length == 1 ? static_cast<unsigned char>(utf8[at])
                            : utf8::decode(utf8.substr(at), length);
            at += length;
            c = folded(c);
            if (separates(c))
                c = separator;
        }
        // Drops a leading separator and any separator right after another, so the output never
        // starts with or doubles a space.
        if (c != separator || (!out.empty() && out.back() != separator))
            out += c;
    }
    if (!out.empty() && out.back() == separator)
        out.pop_back();
    return out;
}

// The words of folded characters: split at spaces and where ASCII meets any other character.
std::vector<std::u32string_view> splitWords(std::u32string_view chars) {
    std::vector<std::u32string_view> words;
    std::size_t start = 0;
    // Running to `chars.size()` inclusive flushes the last word.
    for (std::size_t at = 0; at <= chars.size(); ++at) {
        const bool end =
            at == chars.size() || chars[at] == separator ||
            (at > start && isAsciiWordChar(chars[at]) != isAsciiWordChar(chars[at - 1]));
        if (!end)
            continue;
        if (at > start)
            words.push_back(chars.substr(start, at - start));
        start = at < chars.size() && chars[at] == separator ? at + 1 : at;
    }
    return words;
}

bool isAsciiNoise(std::u32string_view word) {
    return std::find(asciiNoise.begin(), asciiNoise.end(), word) != asciiNoise.end();
}

// `word` without the noise in it (an ASCII word is noise whole or not at all).
std::u32string withoutNoise(std::u32string_view word) {
    // Words from splitWords are never empty, and an ASCII word holds ASCII only, so its first
    // character decides.
    if (isAsciiWordChar(word.front()))
        return isAsciiNoise(word) ? std::u32string() : std::u32string(word);
    std::u32string out(word);
    for (const std::u32string_view noise : chineseNoise)
        for (std::size_t at; (at = out.find(noise)) != std::u32string::npos;)
            out.erase(at, noise.size());
    return out;
}

} // namespace

std::u32string foldedText(std::string_view utf8, bool keepNoise) {
    const std::u32string chars = foldedCharacters(utf8);
    std::u32string out;
    out.reserve(chars.size());
    bool lastAscii = false;
    for (const std::u32string_view word : splitWords(chars)) {
        const std::u32string kept = keepNoise ? std::u32string(word) : withoutNoise(word);
        // A word that was all noise adds nothing, not even a space.
        if (kept.empty())
            continue;
        const bool ascii = isAsciiWordChar(kept.front());
        // Chinese words join without a space: "流浪", "地球", "2" give "流浪地球 2".
        if (!out.empty() && (ascii || lastAscii))
            out += separator;
        out += kept;
        lastAscii = ascii;
    }
    return out;
}

std::vector<std::u32string> keywordWords(std::string_view utf8, bool* noiseOnly) {
    const std::u32string chars = foldedCharacters(utf8);
    const std::vector<std::u32string_view> words = splitWords(chars);
    std::vector<std::u32string> kept;
    for (const std::u32string_view word : words)
        if (std::u32string w = withoutNoise(word); !w.empty())
            kept.push_back(std::move(w));
    // True only when there were words and all were noise; an empty keyword gives false and no
    // words.
    if (noiseOnly)
        *noiseOnly = kept.empty() && !words.empty();
    // Noise alone is kept as the keyword's words, so such a search still has something to match.
    if (kept.empty())
        for (const std::u32string_view word : words)
            kept.emplace_back(word);
    return kept;
}

} // namespace shareseek::rank
