// A search service's answer and a user's sources file, read from arbitrary bytes: no crash, no
// exception, every item a share address over http(s), a refusal never with items, and every
// service a file gives complete enough to be asked.
#include "sources/json_service.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace shareseek;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const JsonServiceProfile& profile : builtInServices()) {
        const JsonServicePage page = readJsonServicePage(profile, bytes);
        if (page.refusal && (!page.items.empty() || page.readable))
            std::abort();
        if (!page.readable && !page.items.empty())
            std::abort();
        for (const JsonServiceItem& item : page.items)
            if (!(item.link.starts_with("http://") || item.link.starts_with("https://")) ||
                item.files < -1)
                std::abort();
    }
    const ServiceFile file = readServiceFile(bytes);
    if (!file.error.empty() && !file.services.empty())
        std::abort();
    for (const JsonServiceProfile& service : file.services) {
        if (service.name.empty() || service.host.empty() || service.list.empty())
            std::abort();
        // A user's own paths, "*" steps and all, over the same bytes.
        const JsonServicePage page = readJsonServicePage(service, bytes);
        for (const JsonServiceItem& item : page.items)
            if (item.link.empty())
                std::abort();
        jsonServiceAddress(service, service.host, bytes.substr(0, 64), 1);
        jsonServiceBody(service, bytes.substr(0, 64), 2);
    }
    return 0;
}
