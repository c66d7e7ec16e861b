// Every engine profile's reading of an arbitrary page and final address: no crash, nothing read
// past the page, never a hit without an address, and a verification answer never with hits.
#include "fuzz_answer.h"
#include "sources/engine_page.h"

#include <cstdlib>
#include <string_view>

using namespace shareseek;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [finalAddress, body] = fuzzAnswer(data, size);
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
