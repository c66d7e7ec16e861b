// Every engine profile's reading of an arbitrary page and final address: no crash, nothing read
// past the page, never a hit without an address, and a verification answer never with hits.
#include "sources/engine_page.h"

#include <cstdlib>
#include <string_view>

using namespace shareseek;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is where the answer's redirects ended; the rest is the page.
    const std::size_t line = input.find('\n');
    const std::string_view finalAddress =
        line == std::string_view::npos ? std::string_view() : input.substr(0, line);
    const std::string body(line == std::string_view::npos ? input : input.substr(line + 1));
    for (const EngineProfile& engine : engineProfiles()) {
        const EnginePage read = readEnginePage(engine, body, finalAddress);
        if (read.verification && !read.hits.empty())
            std::abort();
        for (const EngineHit& hit : read.hits)
            if (hit.address.empty())
                std::abort();
    }
    bingLinkTarget(body);
    return 0;
}
