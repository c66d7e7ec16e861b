#pragma once

#include <optional>
#include <string>
#include <string_view>

// The proxy the user sets in the "网络设置" window, for channel pages and link checks.
namespace shareseek {

// The proxy `text` names ("host:port", "http://host:port", "socks5://host:port" or
// "socks5h://host:port", spaces around it ignored); nothing when it names none. A SOCKS5 proxy
// always resolves names itself: "socks5://" is taken as "socks5h://".
std::optional<std::string> proxyOf(std::string_view text);

} // namespace shareseek
