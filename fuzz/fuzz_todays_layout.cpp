// Today's results pages, verification pages and character references, read from arbitrary
// bodies: what a hostile engine could send when the fixed pattern finds nothing. Every hit
// has an address, and every title stays one line with its white space folded.
#include "search/page_extraction.h"
#include "search/todays_layout.h"
#include "search/verification_page.h"
#include "text/character_references.h"

#include <cstdlib>

using namespace shareseek;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes body(reinterpret_cast<const char*>(data), size);
    const Text page = decodePage(body);
    for (const Hit& hit : readTodaysLayout(body)) {
        if (hit.address.empty())
            std::abort(); // a heading whose link has no address is no hit
        for (const char c : hit.pageTitle)
            if (c == '\n' || c == '\t')
                std::abort(); // white space runs are one space
    }
    decodeCharacterReferences(page);
    pageTitle(page);
    verificationTitle(page, Text("http://www.baidu.com/s?wd=x"));
    looksLikeResultsPage(page);
    return 0;
}
