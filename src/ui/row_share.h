#pragma once

#include "seams/controls.h"
#include "shares/share_link.h"

#include <optional>
#include <string>

// What a row of the full list tells of its share: read from its cells, or, where its page
// named no target, learnt by resolving its engine redirect address.
namespace shareseek {

struct RowShare {
    Text address; // the row's 地址
    Text real;    // its 真实地址, empty when not known
    // The share, with its code (the row's 提取码 where the link carries none).
    std::optional<ShareLink> share;

    // Whether resolving the address could tell more.
    bool worthResolving() const { return !share && real.empty() && !address.empty(); }
};

RowShare rowShareOf(Controls& controls, int row);

// `known` with what resolving taught (`target`, UTF-8), its code from the row's title and
// snippet; the row's cells show it too, while the row still holds `known.address`.
RowShare resolvedRowShare(Controls& controls, int row, const RowShare& known,
                          const std::string& target);

} // namespace shareseek
