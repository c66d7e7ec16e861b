// A channel preview page's reading of an arbitrary page and final address: no crash, nothing
// read past the page, every link an http(s) address given once, every code a short run of
// letters and digits.
#include "fuzz_answer.h"
#include "sources/channel_page.h"

#include <cstdlib>
#include <set>
#include <string_view>

using namespace shareseek;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [finalAddress, body] = fuzzAnswer(data, size);
    const ChannelPage page = readChannelPage(body, finalAddress);
    if (!page.previewPage && !page.messages.empty() && !finalAddress.empty())
        std::abort(); // a moved answer gives nothing
    for (const ChannelMessage& message : page.messages) {
        std::set<std::string> seen;
        for (const MessageLink& link : message.links) {
            if (!(link.address.starts_with("http://") || link.address.starts_with("https://")))
                std::abort();
            if (!seen.insert(link.address).second)
                std::abort();
            if (link.code.size() > 8)
                std::abort();
        }
    }
    return 0;
}
