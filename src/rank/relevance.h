#pragma once

#include <string>
#include <string_view>
#include <vector>

// How well a row matches the keyword, from its title first and its snippet second.
//
// Title and snippet are each scored 0-100 in their folded form (see folded_text.h):
//   100     the whole of it is the keyword;
//   70-90   it holds the whole keyword, more the less else it holds;
//   55      it holds every word of the keyword, apart;
//   1-45    it holds some: the larger share of the keyword's words (by length, up to 45) or
//           of the keyword's pairs of adjacent Chinese characters (up to 30), so "三体 第一季"
//           still counts for "三体电视剧";
//   0       nothing.
// An ASCII word counts only as a whole word: "up" is not in "setup", nor "2" in "2023".
// The row's score is (4 x title + snippet) / 5: a row whose title holds the keyword's words
// beats every row that has them in its snippet alone. A row whose title and snippet both score 0
// shares nothing with the keyword: it is not relevant.
namespace shareseek::rank {

struct Relevance {
    int score = 0;
    bool relevant = true;
    friend bool operator==(const Relevance&, const Relevance&) = default;
};

class KeywordMatch {
public:
    explicit KeywordMatch(std::string_view keyword); // UTF-8

    // `title` and `snippet` in UTF-8. An empty keyword makes every row relevant, score 0.
    Relevance of(std::string_view title, std::string_view snippet) const;

    // One folded text's score, 0-100.
    int scoreOf(std::u32string_view folded) const;

private:
    bool contains(std::u32string_view folded, std::u32string_view sought) const;

    bool noiseOnly_ = false;
    std::u32string whole_;
    std::vector<std::u32string> words_;
    std::size_t wordsLength_ = 0;
    // Pairs of adjacent Chinese characters of each word (a word of one character: itself).
    std::vector<std::u32string> pieces_;
};

} // namespace shareseek::rank
