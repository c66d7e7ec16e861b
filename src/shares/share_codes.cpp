/*
 * Finds extraction codes written after a marker and a colon in UTF-8 text, and picks the one
 * standing nearest a given link. codeMentions() scans byte by byte for a marker, requires a colon,
 * then takes the run of ASCII letters and digits that follows. codeBesideLink() measures each
 * mention's gap to the link in characters and keeps the closest one within the before/after
 * limits.
 */
#include "shares/share_codes.h"

#include <algorithm>
#include <array>

namespace shareseek {
namespace {

using namespace std::string_view_literals;

// What a code is written after; "pwd" in any letter case.
constexpr std::array markers{"提取码"sv, "访问码"sv, "密码"sv};
constexpr std::string_view fullWidthColon = "\xEF\xBC\x9A";

bool isCodeCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The marker that begins at `at`, its length in bytes; 0 for none.
std::size_t markerAt(std::string_view text, std::size_t at) {
    // The multi-byte markers compare byte for byte. Only "pwd" ignores case, by setting bit 0x20
    // on each byte, so "PWD" and "Pwd" match too.
    for (const std::string_view marker : markers)
        if (text.substr(at).starts_with(marker))
            return marker.size();
    const std::string_view pwd = text.substr(at, 3);
    const bool isPwd = pwd.size() == 3 && (pwd[0] | 0x20) == 'p' && (pwd[1] | 0x20) == 'w' &&
                       (pwd[2] | 0x20) == 'd';
    // "pwd" inside a word ("xpwd") is none.
    return isPwd && (at == 0 || !isCodeCharacter(text[at - 1])) ? 3 : 0;
}

std::size_t skipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

// Characters (not bytes) of UTF-8 text.
std::size_t characters(std::string_view utf8) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so each character counts
    // once however many bytes it takes.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

std::vector<CodeMention> codeMentions(std::string_view text, std::size_t maxLength) {
    std::vector<CodeMention> mentions;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t marker = markerAt(text, at);
        if (marker == 0)
            continue;
        // Only spaces and tabs may stand between marker, colon and code; a newline ends the
        // mention.
        std::size_t i = skipSpaces(text, at + marker);
        if (i < text.size() && text[i] == ':')
            i += 1;
        else if (text.substr(i).starts_with(fullWidthColon))
            i += fullWidthColon.size();
        else
            continue; // a marker without a colon is only a word
        i = skipSpaces(text, i);
        std::size_t end = i;
        while (end < text.size() && isCodeCharacter(text[end]))
            ++end;
        // An empty run, or one longer than `maxLength`, is rejected whole rather than cut: with
        // maxLength 8, "pwd:abcdefghij" yields no code.
        if (end == i || end - i > maxLength)
            continue;
        mentions.push_back({at, end, std::string(text.substr(i, end - i))});
        // Scanning resumes after the code (the loop adds one), so no byte inside a taken code can
        // start another mention.
        at = end - 1;
    }
    return mentions;
}

std::optional<std::string> codeBesideLink(std::string_view text, std::size_t linkBegin,
                                          std::size_t linkEnd, std::size_t maxLength) {
    std::optional<std::string> nearest;
    std::size_t nearestDistance = 0;
    // Clamping keeps every substring in range: a link lying past the end of the text becomes an
    // empty span at the end.
    linkBegin = std::min(linkBegin, text.size());
    linkEnd = std::clamp(linkEnd, linkBegin, text.size());
    for (const CodeMention& mention : codeMentions(text, maxLength)) {
        std::size_t distance = 0;
        // The distance is the character count of the gap between mention and link. A mention
        // ending 3 characters before the link has distance 3, which is within the 20 allowed
        // before a link.
        if (mention.end <= linkBegin)
            distance = characters(text.substr(mention.end, linkBegin - mention.end));
        else if (mention.begin >= linkEnd)
            distance = characters(text.substr(linkEnd, mention.begin - linkEnd));
        else
            continue; // inside the link itself
        const bool near =
            mention.end <= linkBegin ? distance <= codeBeforeLink : distance <= codeAfterLink;
        // Strictly less: on a tie, the mention that comes earlier in the text is kept.
        if (near && (!nearest || distance < nearestDistance)) {
            nearest = mention.code;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace shareseek
