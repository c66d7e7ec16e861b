/*
 * Reads a full-list row's addresses and share from its cells, and writes back what resolving a
 * redirect taught, as long as the row still holds the same address.
 */
#include "ui/row_share.h"

#include "search/hit_share.h"
#include "text/codepage.h"

namespace shareseek {

using namespace control;

RowShare rowShareOf(Controls& controls, int row) {
    RowShare known{.address = controls.cell(超级列表框1, row, column::地址),
                   .real = controls.cell(超级列表框1, row, column::真实地址)};
    known.share = recogniseShareLink(textToUtf8(known.real));
    // A code carried in the link wins; only a link without one takes the 提取码 cell.
    if (known.share && known.share->code.empty())
        known.share->code = controls.cell(超级列表框1, row, column::提取码).bytes();
    return known;
}

RowShare resolvedRowShare(Controls& controls, int row, const RowShare& known,
                          const std::string& target) {
    const Hit hit{.title = controls.cell(超级列表框1, row, column::名称),
                  .address = known.address,
                  .realAddress = utf8ToText(target),
                  .snippet = controls.cell(超级列表框1, row, column::摘要)};
    // The target becomes the real address of a hit rebuilt from the row's title and snippet, so
    // the share is recognised the same way as for a search hit.
    RowShare resolved{.address = known.address, .real = hit.realAddress, .share = shareOfHit(hit)};
    // The list may have changed while the answer came: only the same row learns it.
    if (controls.cell(超级列表框1, row, column::地址) != known.address)
        return resolved;
    controls.setCell(超级列表框1, row, column::真实地址, resolved.real);
    // 网盘 and 提取码 are written only when a share was recognised; 真实地址 is written either way.
    if (resolved.share) {
        controls.setCell(超级列表框1, row, column::网盘,
                         literal(shareService(resolved.share->kind).caption));
        controls.setCell(超级列表框1, row, column::提取码, Text(resolved.share->code));
    }
    return resolved;
}

} // namespace shareseek
