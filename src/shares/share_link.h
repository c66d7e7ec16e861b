#pragma once

#include "shares/share_services.h"

#include <optional>
#include <string>
#include <string_view>

// Recognising a share link: which service, which share, its canonical address, and a code the
// address carries. Addresses come from pages nobody here controls: anything not recognised is
// no share, never a guess.
namespace shareseek {

struct ShareLink {
    ShareKind kind = ShareKind::baidu;
    std::string id;        // as the link writes it
    std::string canonical; // "https://<main host>/s/<id>", or the service's own form
    std::string code;      // from the address ("?pwd=", "?passcode=", "?password="); else empty
    std::string host;      // the host the link names, lower case (a service of many hosts
                           // serves each link on its own)
};

// The share `address` points to (with or without "http://" or "https://"); nothing when its
// host is no share service's or its path is no share (the home page, a help page).
std::optional<ShareLink> recogniseShareLink(std::string_view address);

// The address to open for `link`: its canonical address, with the code in it for a service
// that takes it there.
std::string openingAddress(const ShareLink& link);

} // namespace shareseek
