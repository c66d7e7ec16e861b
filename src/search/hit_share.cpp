/*
 * Finds the share a search hit points to, and its code. It looks at the hit's addresses first,
 * then at its title and snippet for the code.
 */
#include "search/hit_share.h"

#include "shares/share_codes.h"
#include "text/codepage.h"

namespace shareseek {
namespace {

// The first code written in `text` that `service` allows.
std::string codeIn(const Text& text, const ShareService& service) {
    // maxCode is handed to codeMentions, and the minimum is checked here. The first mention at
    // least minCode long wins.
    for (const CodeMention& mention : codeMentions(textToUtf8(text), service.maxCode))
        if (mention.code.size() >= service.minCode)
            return mention.code;
    return {};
}

} // namespace

std::optional<ShareLink> shareOfHit(const Hit& hit) {
    // The real address is tried before the hit's own address, which may be an engine's redirect.
    std::optional<ShareLink> share = recogniseShareLink(textToUtf8(hit.realAddress));
    if (!share)
        share = recogniseShareLink(textToUtf8(hit.address));
    if (!share || !share->code.empty())
        return share;
    // A hit whose code was already judged keeps that code, even an empty one, and its title and
    // snippet are not searched.
    if (hit.codeJudged) {
        share->code = hit.code;
        return share;
    }
    const ShareService& service = shareService(share->kind);
    share->code = codeIn(hit.title, service);
    if (share->code.empty())
        share->code = codeIn(hit.snippet, service);
    return share;
}

} // namespace shareseek
