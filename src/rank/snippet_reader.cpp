/*
 * Implements SnippetReader's cursor: each method reads from rest() and advances at_ only when it
 * succeeds. take matches ASCII letters case-insensitively through ascii::startsWithIgnoringCase.
 * skipSpaces and monthName are built on take.
 */
#include "rank/snippet_reader.h"

#include "text/ascii.h"

#include <array>

namespace shareseek::rank {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

void SnippetReader::skipSpaces() {
    for (;;) {
        // Loops until none of the listed forms matches, so a mixed run of them is consumed whole.
        if (take(" ") || take("\t") || take("\n") || take("\r") || take("\xC2\xA0") ||
            take("\xE3\x80\x80"))
            continue;
        return;
    }
}

bool SnippetReader::take(std::string_view literal) {
    if (!ascii::startsWithIgnoringCase(rest(), literal))
        return false;
    at_ += literal.size();
    return true;
}

std::optional<int> SnippetReader::number(int maxDigits) {
    const std::string_view r = rest();
    std::size_t n = 0;
    int value = 0;
    while (n < r.size() && isDigit(r[n])) {
        // With maxDigits 4, "20231" fails at the fifth digit and consumes nothing, while "2023-"
        // gives 2023.
        if (static_cast<int>(n) == maxDigits)
            return std::nullopt;
        value = value * 10 + (r[n] - '0');
        ++n;
    }
    if (n == 0)
        return std::nullopt;
    at_ += n;
    return value;
}

std::optional<int> SnippetReader::monthName() {
    static constexpr std::array<std::string_view, 12> names = {
        "january", "february", "march",     "april",   "may",      "june",
        "july",    "august",   "september", "october", "november", "december"};
    const std::string_view r = rest();
    std::size_t n = 0;
    while (n < r.size() && isAsciiLetter(r[n]))
        ++n;
    // Fewer than three letters can be no month's name.
    if (n < 3)
        return std::nullopt;
    const std::string_view word = r.substr(0, n);
    for (std::size_t month = 0; month < names.size(); ++month) {
        // The whole name, its first three letters, or "Sept".
        const std::string_view name = names[month];
        const bool whole = word.size() == name.size();
        // Three letters, or four for September only ("Sept"). So "Marc" matches nothing, and a
        // whole-length word must match the full name.
        const bool shortForm = word.size() == 3 || (month == 8 && word.size() == 4);
        if ((whole || shortForm) && word.size() <= name.size() &&
            ascii::startsWithIgnoringCase(word, name.substr(0, word.size()))) {
            at_ += n;
            // An optional dot after the name is consumed.
            take("."); // "Sep. 3, 2023"
            return static_cast<int>(month) + 1;
        }
    }
    return std::nullopt;
}

bool SnippetReader::atBoundary() const {
    const std::string_view r = rest();
    if (r.empty())
        return true;
    const char c = r.front();
    // Bytes outside ASCII are neither digits nor letters, so they count as a boundary.
    return !isDigit(c) && !isAsciiLetter(c);
}

} // namespace shareseek::rank
