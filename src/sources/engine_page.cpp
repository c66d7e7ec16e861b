/*
 * Builds a search engine's results-page address from an EngineProfile and reads the engine's
 * answer. readEnginePage first checks whether the answer is a verification answer. It counts as
 * one when it is an empty body (where the profile says so) or matches one of the profile's
 * verification signs. Only a page that is neither goes on to readEngineHits. readEngineHits
 * evaluates the profile's `hits` expression over the whole page and the titleLink, target and
 * snippet expressions relative to each hit. A hit's target comes from the profile's target
 * expression, or for bingBase64 profiles from the link's encoded u parameter.
 */
#include "sources/engine_page.h"

#include "sources/html_document.h"
#include "sources/lean_page.h"
#include "text/ascii.h"
#include "text/holds_any.h"
#include "text/percent_encoding.h"
#include "web/address.h"

#include <array>

namespace shareseek {
namespace {

// RFC 3986's unreserved characters stand as they are in a query value; the rest is encoded.

int pageParameter(const EngineProfile& engine, int pageIndex) {
    // Worked numbers: offsetFromZero with pageSize 50 gives 0, 50, 100 for pages 0, 1, 2;
    // offsetFromOne with pageSize 30 gives 1, 31, 61; pageFromOne breaks out to the shared return
    // and gives 1, 2, 3.
    switch (engine.paging) {
    case Paging::offsetFromZero:
        return pageIndex * engine.pageSize;
    case Paging::offsetFromOne:
        return pageIndex * engine.pageSize + 1;
    case Paging::pageFromOne:
        break;
    }
    return pageIndex + 1;
}

// What makes `answer` the engine's verification answer, if anything does.
std::optional<std::string> verificationOf(const EngineProfile& engine, const HtmlDocument& page,
                                          std::string_view body, std::string_view finalAddress) {
    // The answer is named by its title when it has one, else by the engine's name. The checks run
    // in order (hosts, paths, titles or texts, nodes), and the first match returns.
    const std::string title = page.title();
    const std::string named = title.empty() ? std::string(engine.name) : title;
    // Hosts are matched as a prefix of the final authority, ignoring case.
    const std::string_view host = authorityOf(finalAddress);
    for (const std::string_view moved : engine.verificationHosts)
        if (ascii::startsWithIgnoringCase(host, moved))
            return named;
    const std::string_view path = pathOf(finalAddress);
    for (const std::string_view moved : engine.verificationPaths)
        if (path.starts_with(moved))
            return named;
    if (holdsAny(title, engine.verificationTitles) || holdsAny(body, engine.verificationTexts))
        return named;
    // An empty node expression is skipped rather than evaluated.
    if (!engine.verificationNodes.empty() && page.first(engine.verificationNodes))
        return named;
    return std::nullopt;
}

// Accepts both the URL-safe and the standard alphabet and stops at the first '='; any other
// character makes the whole text unreadable. Six bits are added per character, and a byte is
// emitted whenever eight or more are held. For example "QQ" holds 12 bits and emits 65 ('A'),
// while the 4 leftover bits are dropped. Only the low bits of the buffer are ever read, so bits
// shifted off its top do not matter.
std::optional<std::string> base64UrlDecode(std::string_view text) {
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '-' || c == '+')
            value = 62;
        else if (c == '_' || c == '/')
            value = 63;
        else if (c == '=')
            break;
        if (value < 0)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

// The target is chosen in this order: the profile's target expression when it yields non-empty
// text; then, for bingBase64, the decoded u parameter; then the href itself when its host is
// neither of the engine's own hosts. A relative href has an empty host and gives no target.
std::string targetOf(const EngineProfile& engine, const HtmlDocument& page, HtmlDocument::Node hit,
                     const std::string& href) {
    if (!engine.target.empty())
        if (const std::string named = HtmlDocument::text(page.first(engine.target, hit));
            !named.empty())
            return named;
    if (engine.targetInLink == TargetInLink::bingBase64) {
        if (std::optional<std::string> decoded = bingLinkTarget(href))
            return *decoded;
        // A direct link is its own target.
        const std::string_view host = authorityOf(href);
        if (!host.empty() && !ascii::startsWithIgnoringCase(host, "www.bing.com") &&
            !ascii::startsWithIgnoringCase(host, "cn.bing.com"))
            return href;
    }
    return {};
}

} // namespace

std::string engineResultsAddress(const EngineProfile& engine, std::string_view host,
                                 std::string_view shareHost, std::string_view keyword,
                                 int pageIndex) {
    std::string address;
    if (host.find("://") == std::string_view::npos)
        address = host == engine.host ? "https://" : "http://";
    address.append(host).append(engine.path).append("?").append(engine.queryKey).append("=");
    std::string query = "site:";
    query.append(shareHost).append(" ").append(keyword);
    address.append(percentEncodeQueryValue(query)).append("&").append(engine.pageKey).append("=");
    address.append(std::to_string(pageParameter(engine, pageIndex))).append(engine.extra);
    return address;
}

EnginePage readEnginePage(const EngineProfile& engine, std::string_view body,
                          std::string_view finalAddress) {
    EnginePage read;
    // A body of nothing but spaces, tabs, CR or LF counts as empty, and the refusal is named by
    // the engine.
    if (engine.emptyMeansRefused && body.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        read.verification = std::string(engine.name);
        return read;
    }
    // The page is parsed once, and the same tree serves both the verification check and the hit
    // reading.
    const HtmlDocument page(leanPage(body, HtmlDocument::maxBytes));
    if (std::optional<std::string> verification =
            verificationOf(engine, page, body, finalAddress)) {
        read.verification = std::move(verification);
        return read;
    }
    return readEngineHits(engine, page);
}

EnginePage readEngineHits(const EngineProfile& engine, const HtmlDocument& page) {
    EnginePage read;
    for (const HtmlDocument::Node hit : page.select(engine.hits)) {
        // The cap counts kept hits only: hits skipped for a bad address do not use it up.
        if (read.hits.size() >= maxHitsPerPage)
            break;
        const HtmlDocument::Node link = page.first(engine.titleLink, hit);
        EngineHit found{.title = HtmlDocument::text(link),
                        .address = HtmlDocument::attribute(link, "href")};
        // An address holding markup is the parser's reading of a quote left open, no link.
        if (found.address.empty() || found.address.find_first_of("<>") != std::string::npos)
            continue;
        found.target = targetOf(engine, page, hit, found.address);
        found.snippet = HtmlDocument::text(page.first(engine.snippet, hit));
        read.hits.push_back(std::move(found));
    }
    // A next page is reported whenever the nextPage expression selects any node at all.
    read.nextPage = page.first(engine.nextPage) != nullptr;
    return read;
}

// The marker is five characters ("&u=a1" or "?u=a1"), and the value runs to the next '&'. The
// value is percent-decoded before base64 decoding, and only an http or https result is accepted.
std::optional<std::string> bingLinkTarget(std::string_view href) {
    std::size_t at = href.find("&u=a1");
    if (at == std::string_view::npos)
        at = href.find("?u=a1");
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view encoded = href.substr(at + 5);
    encoded = encoded.substr(0, encoded.find('&'));
    std::optional<std::string> target = base64UrlDecode(percentDecode(encoded));
    if (!target || !(target->starts_with("http://") || target->starts_with("https://")))
        return std::nullopt;
    return target;
}

} // namespace shareseek
