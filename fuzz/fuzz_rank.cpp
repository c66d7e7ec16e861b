// A row's time and relevance read from arbitrary snippets, titles and keywords, as pages
// nobody here controls write them. The input's first line is the keyword, the rest the title
// and snippet. A title that is the keyword itself always scores as the keyword; a time is never
// after the search began (a day of grace); a moment read back from its own text is the same.
#include "rank/folded_text.h"
#include "rank/relevance.h"
#include "rank/row_time.h"

#include <cstdlib>
#include <string_view>

using namespace shareseek;
using namespace shareseek::rank;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line = input.find('\n');
    const std::string_view keyword = input.substr(0, line);
    const std::string_view rest = line == std::string_view::npos ? "" : input.substr(line + 1);

    const Seconds start{std::chrono::sys_days(std::chrono::year(2025) / 6 / 15)};
    if (const std::optional<RowTime> time = timeInSnippet(rest, start))
        if (time->at > start + std::chrono::days(1))
            std::abort(); // a time after the search began
    if (const std::optional<RowTime> time = timeOfIso(rest))
        if (timeOfIso(isoText(*time)) != time)
            std::abort(); // its own text reads as another time

    const std::u32string folded = foldedText(rest);
    if (!folded.empty() && (folded.front() == U' ' || folded.back() == U' ' ||
                            folded.find(U"  ") != std::u32string::npos))
        std::abort(); // words separated by anything but one space

    const KeywordMatch match(keyword);
    const Relevance relevance = match.of(rest, rest.substr(rest.size() / 2));
    if (relevance.score < 0 || relevance.score > 100 || (!relevance.relevant && relevance.score))
        std::abort();
    if (!keywordWords(keyword).empty() && match.of(keyword, "").score != 80)
        std::abort(); // the keyword as a title is not the keyword
    return 0;
}
