#pragma once

#include "search/todays_layout.h"
#include "shares/share_link.h"

#include <optional>

// What a hit tells of the share it points to, without asking anyone: the real address the
// page names (else the hit's own address, when that is a share link already), and its code.
namespace shareseek {

// The share of `hit`, when its real address or its address is a share link; nothing
// otherwise (an engine's redirect address says nothing until it is resolved). The code is the
// address's own; else one written in the title, then in the snippet, that the service allows.
std::optional<ShareLink> shareOfHit(const Hit& hit);

} // namespace shareseek
