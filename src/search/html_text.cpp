/*
 * Strips tags from HTML, decodes character references and folds white space, working byte by byte.
 * The same steps serve code page 936 and UTF-8 text. plainText and plainTextUtf8 differ only in
 * the decoder they use.
 */
#include "search/html_text.h"

#include "text/character_references.h"

namespace shareseek::html {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::size_t tagEnd(std::string_view page, std::size_t at) {
    char quote = 0;
    // Quotes inside a tag hide '>': in <a title="x>y"> the tag ends at the last '>'. A quote
    // closes only on the same quote character.
    for (std::size_t i = at + 1; i < page.size(); ++i) {
        const char c = page[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

namespace {

// The text of `html` without its tags.
std::string withoutTags(std::string_view html) {
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            const std::size_t end = tagEnd(html, i);
            // An unclosed tag ends the text, and everything from its '<' on is dropped.
            if (end == std::string_view::npos)
                break;
            i = end;
            continue;
        }
        out += html[i];
    }
    return out;
}

// White-space runs made one space, none at either end.
std::string foldedWhiteSpace(std::string_view text) {
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (isSpace(c)) {
            // Leading white space is dropped because out is still empty. A trailing run sets
            // space, but nothing follows to write it.
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

} // namespace

// References are decoded before white space is folded: "&#10;" is white space too.
Text plainText(std::string_view html) {
    const Text decoded = decodeCharacterReferences(Text(withoutTags(html)));
    return Text(foldedWhiteSpace(decoded.view()));
}

// The same steps as plainText, with the decoder that keeps the text in UTF-8.
std::string plainTextUtf8(std::string_view html) {
    return foldedWhiteSpace(decodeCharacterReferencesUtf8(withoutTags(html)));
}

} // namespace shareseek::html
