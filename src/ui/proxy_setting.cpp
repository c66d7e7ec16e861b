/*
 * Checks the proxy text the user types and gives the proxy string to use, or nothing when the text
 * is not one.
 */
#include "ui/proxy_setting.h"

#include <algorithm>
#include <charconv>

namespace shareseek {

std::optional<std::string> proxyOf(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string_view rest = text;
    // Only http, socks5 and socks5h are accepted as schemes; text with no "://" is taken as a bare
    // host:port.
    if (const std::size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
        const std::string_view name = rest.substr(0, scheme);
        if (name != "http" && name != "socks5" && name != "socks5h")
            return std::nullopt;
        rest.remove_prefix(scheme + 3);
    }
    // The last colon splits host from port, so ":1080" has an empty host and is refused, and a
    // host holding a colon fails the character check below.
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    const std::string_view host = rest.substr(0, colon), port = rest.substr(colon + 1);
    const bool hostOk = std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-';
    });
    int number = 0;
    // The whole port must parse as a number from 1 to 65535: "80x", "0" and "" all give nothing.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (!hostOk || error != std::errc() || end != port.data() + port.size() || number < 1 ||
        number > 65535)
        return std::nullopt;
    // Names are resolved by the proxy, never here: a local answer leaks the name asked and may
    // be poisoned where the proxy is needed at all.
    if (text.starts_with("socks5://"))
        return "socks5h://" + std::string(text.substr(9));
    return std::string(text);
}

} // namespace shareseek
