/*
 * Scores how closely folded title and snippet text match a keyword. The constructor folds the
 * keyword once into its words, the joined whole, and pairs of adjacent Chinese characters. scoreOf
 * tries the exact whole, then the whole inside, then all words, then partial words or pairs. `of`
 * weights the title four to one over the snippet.
 */
#include "rank/relevance.h"

#include "rank/folded_text.h"

#include <algorithm>

namespace shareseek::rank {

namespace {

// Enough pairs to tell a long keyword's rows apart; more only costs time.
constexpr std::size_t maxPieces = 24;

} // namespace

KeywordMatch::KeywordMatch(std::string_view keyword) : words_(keywordWords(keyword, &noiseOnly_)) {
    bool lastAscii = false;
    // whole_ is joined by the same rule as foldedText, so a title folded alike compares equal to
    // it.
    for (const std::u32string& word : words_) {
        const bool ascii = isAsciiWordChar(word.front());
        if (!whole_.empty() && (ascii || lastAscii))
            whole_ += U' ';
        whole_ += word;
        lastAscii = ascii;
        wordsLength_ += word.size();
        if (ascii)
            continue;
        if (word.size() == 1)
            pieces_.push_back(word);
        // For example, "三体电视剧" gives 三体, 体电, 电视 and 视剧. The cap of 24 counts pairs across all
        // words, so later words may get none.
        for (std::size_t at = 0; at + 1 < word.size() && pieces_.size() < maxPieces; ++at)
            pieces_.push_back(word.substr(at, 2));
    }
}

bool KeywordMatch::contains(std::u32string_view folded, std::u32string_view sought) const {
    // `sought` must be non-empty. Word edges are checked only at its ASCII ends, so "2" is not
    // found inside "2023".
    const bool asciiStart = isAsciiWordChar(sought.front());
    const bool asciiEnd = isAsciiWordChar(sought.back());
    for (std::size_t at = folded.find(sought); at != std::u32string_view::npos;
         at = folded.find(sought, at + 1)) {
        const std::size_t end = at + sought.size();
        const bool startFree = !asciiStart || at == 0 || !isAsciiWordChar(folded[at - 1]);
        const bool endFree = !asciiEnd || end == folded.size() || !isAsciiWordChar(folded[end]);
        if (startFree && endFree)
            return true;
    }
    return false;
}

int KeywordMatch::scoreOf(std::u32string_view folded) const {
    if (whole_.empty() || folded.empty())
        return 0;
    if (folded == whole_)
        return 100;
    // Reached only when folded is longer than whole_, so the result is 70-89. For example, a
    // keyword of 2 characters in a text of 4 gives 70 + 20*2/4 = 80.
    if (contains(folded, whole_))
        return 70 + static_cast<int>(20 * whole_.size() / folded.size());
    std::size_t foundWords = 0, foundLength = 0;
    for (const std::u32string& word : words_)
        if (contains(folded, word)) {
            ++foundWords;
            foundLength += word.size();
        }
    // words_ is non-empty here because whole_ is, so this needs every word found.
    if (foundWords == words_.size())
        return 55;
    std::size_t foundPieces = 0;
    for (const std::u32string& piece : pieces_)
        foundPieces += folded.find(piece) != std::u32string_view::npos;
    // Pairs are found with plain search, without the ASCII word-edge check.
    const int byWords = static_cast<int>(45 * foundLength / wordsLength_);
    const int byPieces = pieces_.empty() ? 0 : static_cast<int>(30 * foundPieces / pieces_.size());
    // Something shared is never scored as nothing.
    return std::max({byWords, byPieces, foundWords + foundPieces > 0 ? 1 : 0});
}

Relevance KeywordMatch::of(std::string_view title, std::string_view snippet) const {
    if (whole_.empty())
        return {0, true};
    // For a noise-only keyword, the title keeps its noise words, so they can match.
    const int titleScore = scoreOf(foldedText(title, noiseOnly_));
    const int snippetScore = snippet.empty() ? 0 : scoreOf(foldedText(snippet, noiseOnly_));
    // For example, a title scoring 80 and an empty snippet give (320 + 0) / 5 = 64, still
    // relevant.
    return {(4 * titleScore + snippetScore) / 5, titleScore > 0 || snippetScore > 0};
}

} // namespace shareseek::rank
