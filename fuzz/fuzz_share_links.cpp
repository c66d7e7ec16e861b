// Share links recognised and codes paired in arbitrary text, as pages, snippets and messages
// could carry them. Every id and code found must be a piece of the input, and no code longer
// or shorter than its service allows.
#include "shares/share_codes.h"
#include "shares/share_link.h"

#include <cstdlib>
#include <string_view>

using namespace shareseek;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<ShareLink> link = recogniseShareLink(text)) {
        const ShareService& service = shareService(link->kind);
        if (link->id.empty() || text.find(link->id) == std::string_view::npos ||
            !link->canonical.ends_with(link->id))
            std::abort(); // an id that is not in the address
        if (!link->code.empty() &&
            (text.find(link->code) == std::string_view::npos ||
             link->code.size() > service.maxCode || link->code.size() < service.minCode))
            std::abort(); // a code the address does not carry, or one the service cannot have
        openingAddress(*link);
    }
    for (const CodeMention& mention : codeMentions(text, 6)) {
        if (mention.begin >= mention.end || mention.end > text.size() || mention.code.empty() ||
            mention.code.size() > 6 ||
            text.substr(mention.begin, mention.end - mention.begin).find(mention.code) ==
                std::string_view::npos)
            std::abort();
    }
    const std::size_t middle = size / 2;
    if (const auto code = codeBesideLink(text, middle, middle + size / 4, 4))
        if (code->size() > 4 || text.find(*code) == std::string_view::npos)
            std::abort();
    return 0;
}
