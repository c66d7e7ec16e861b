/*
 * Recognises a share link in a free-form address. It splits off the host, finds the service of
 * that host, then tries that service's link forms in table order on the rest of the address. The
 * first form whose prefix and id rules pass decides the id and canonical address. The code is read
 * from the query separately from the form. openingAddress() rebuilds an address to open from the
 * canonical form and the service's first code key.
 */
#include "shares/share_link.h"

#include "text/ascii.h"

#include <algorithm>

namespace shareseek {
namespace {

// split() also uses this test, together with '.', to accept host names.
bool isIdCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == '-';
}

bool isCodeCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Parts {
    std::string host;      // lower case, without user part or port
    std::string_view rest; // path, query and fragment
};

// The scheme is optional and its case is ignored; without one, the text is read from the host
// onward.
std::optional<Parts> split(std::string_view address) {
    for (const std::string_view scheme : {"http://", "https://"})
        if (ascii::startsWithIgnoringCase(address, scheme)) {
            address.remove_prefix(scheme.size());
            break;
        }
    const std::size_t authorityEnd = std::min(address.find_first_of("/?#"), address.size());
    std::string_view authority = address.substr(0, authorityEnd);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1); // the user part is no host
    if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos)
        authority = authority.substr(0, colon);
    Parts parts;
    // Any other character, such as a bracket, a percent escape or a non-ASCII byte, rejects the
    // whole address.
    for (const char c : authority) {
        if (!isIdCharacter(c) && c != '.')
            return std::nullopt;
        parts.host += ascii::lower(c);
    }
    // `rest` is a view into the caller's `address`, so a Parts value must not outlive that text.
    parts.rest = address.substr(authorityEnd);
    return parts;
}

// The share id at the start of `rest` for `form`, when the form's rules allow it.
std::optional<std::string_view> idOf(std::string_view rest, const LinkForm& form) {
    if (!ascii::startsWithIgnoringCase(rest, form.before))
        return std::nullopt;
    rest.remove_prefix(form.before.size());
    std::size_t length = 0;
    while (length < rest.size() && isIdCharacter(rest[length]))
        ++length;
    const std::string_view id = rest.substr(0, length);
    // The id must end at the end of the text or at '?', '#', '/' or '&'. So "/s/abcd.html" is
    // rejected: '.' stops the run without ending the id.
    const bool ends = length == rest.size() ||
                      std::string_view("?#/&").find(rest[length]) != std::string_view::npos;
    // A bare "/<id>" is a share only as the whole path ("/help/x" is no share).
    const bool bare = form.before == "/";
    // For the bare "/" form only '?' or '#' may follow the id. With minIdLength 6 and a digit
    // required, "/abc123" passes, while "/about" and "/abc123/x" do not.
    const bool endsBare = length == rest.size() || rest[length] == '?' || rest[length] == '#';
    const bool hasDigit =
        std::any_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The 64-character upper bound applies to every form.
    if (id.size() < form.minIdLength || id.size() > 64 || !ends || (bare && !endsBare) ||
        (form.idNeedsDigit && !hasDigit))
        return std::nullopt;
    return id;
}

// The value of a code key in the query of `rest`, when it is a code this service allows.
std::string codeOf(std::string_view rest, const ShareService& service) {
    // Only the part after the first '?' and before any '#' is searched. The first pair that
    // qualifies wins; pairs without '=', or whose value is too short, too long or has other
    // characters, are skipped. With minCode 4 and maxCode 4, "?pwd=&pwd=ab12" yields "ab12".
    const std::size_t question = rest.find('?');
    if (question == std::string_view::npos)
        return {};
    std::string_view query = rest.substr(question + 1);
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const std::size_t amp = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, amp);
        // Dropping at most the remaining size ends the loop after the last pair.
        query.remove_prefix(std::min(amp + 1, query.size()));
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = pair.substr(0, equals), value = pair.substr(equals + 1);
        const bool isCodeKey =
            std::any_of(service.codeKeys.begin(), service.codeKeys.end(), [&](std::string_view k) {
                // Equal length plus a case-ignoring prefix test amounts to a case-insensitive
                // equality test.
                return k.size() == key.size() && ascii::startsWithIgnoringCase(key, k);
            });
        if (isCodeKey && value.size() >= service.minCode && value.size() <= service.maxCode &&
            std::all_of(value.begin(), value.end(), isCodeCharacter))
            return std::string(value);
    }
    return {};
}

} // namespace

std::optional<ShareLink> recogniseShareLink(std::string_view address) {
    const std::optional<Parts> parts = split(address);
    if (!parts)
        return std::nullopt;
    const ShareService* service = serviceOfHost(parts->host);
    if (!service)
        return std::nullopt;
    for (const LinkForm& form : service->forms) {
        const std::optional<std::string_view> id = idOf(parts->rest, form);
        if (!id)
            continue;
        return ShareLink{.kind = service->kind,
                         .id = std::string(*id),
                         .canonical = "https://" + std::string(service->mainHost) +
                                      std::string(form.canonical) + std::string(*id),
                         .code = codeOf(parts->rest, *service),
                         .host = parts->host};
    }
    return std::nullopt;
}

std::string openingAddress(const ShareLink& link) {
    const ShareService& service = shareService(link.kind);
    // Only the first code key is used. A link without a code, or a service with no keys, opens at
    // its canonical address.
    if (link.code.empty() || service.codeKeys.empty())
        return link.canonical;
    return link.canonical + "?" + std::string(service.codeKeys.front()) + "=" + link.code;
}

} // namespace shareseek
