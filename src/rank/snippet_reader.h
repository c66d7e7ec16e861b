#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Reading a snippet's first characters one piece at a time: a failed read moves nothing, so
// the caller can try the next form from the same place.
namespace shareseek::rank {

class SnippetReader {
public:
    explicit SnippetReader(std::string_view text) : text_(text) {}

    // Spaces: ASCII, no-break and the ideographic space.
    void skipSpaces();
    // `literal` next (ASCII letters in either case)?
    bool take(std::string_view literal);
    // A run of 1 to `maxDigits` ASCII digits, not followed by a further digit.
    std::optional<int> number(int maxDigits);
    // An English month's name or its abbreviation ("May", "Sept", "december"): 1 to 12.
    std::optional<int> monthName();
    // Whether the next character could not continue a number or a word: the end, a space or a
    // punctuation mark, or any character outside ASCII.
    bool atBoundary() const;
    bool atEnd() const { return at_ == text_.size(); }

private:
    std::string_view rest() const { return text_.substr(at_); }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace shareseek::rank
