// A search request as any client may send it, as a JSON body or as a query: read without a
// crash, every query read is one that can run (a keyword of bounded size, kinds known), and its
// answer's total is what the answer holds. Also the link checks' body.
#include "server/search_answer.h"
#include "server/search_query.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

using namespace shareseek::server;

namespace {

std::multimap<std::string, std::string> parametersOf(const std::string& text) {
    std::multimap<std::string, std::string> parameters;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string pair = text.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        parameters.emplace(pair.substr(0, equals),
                           equals == std::string::npos ? "" : pair.substr(equals + 1));
        start = end + 1;
    }
    return parameters;
}

void check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const QueryRead read =
        data[0] & 1 ? searchQueryFromJson(text) : searchQueryFromParameters(parametersOf(text));
    const SearchQuery* query = std::get_if<SearchQuery>(&read);
    if (!query) {
        check(!std::get<FieldError>(read).field.empty());
        return 0;
    }
    check(!query->keyword.empty() && query->keyword.size() <= maxKeywordBytes);
    for (const std::string& type : query->cloudTypes)
        check(std::find(linkTypes().begin(), linkTypes().end(), type) != linkTypes().end());
    const std::vector<ServedRow> rows{
        {.number = 1,
         .title = query->keyword,
         .type = "baidu",
         .url = "https://pan.baidu.com/s/1a"},
        {.number = 2, .channel = "c", .title = text, .type = "others", .url = "http://x/"},
        {.number = 3, .title = "x", .type = "baidu", .url = "https://pan.baidu.com/s/1a"}};
    const nlohmann::json answer = searchData(rows, *query);
    std::size_t held = answer["results"].size();
    if (query->form == ResultForm::merge) {
        held = 0;
        for (const auto& [type, links] : answer["merged_by_type"].items())
            held += links.size();
    }
    check(answer["total"].get<std::size_t>() == held);
    return 0;
}
