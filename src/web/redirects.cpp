/*
 * Decides whether and where a response redirects. isRedirectStatus and locationHeader read the
 * response, resolveRedirect joins the Location value to the current address with libcurl's URL
 * parser, and redirectDropsBody tells whether the next hop loses its body.
 */
#include "web/redirects.h"

#include "text/ascii.h"
#include "text/percent_encoding.h"
#include "text/text_ops.h"
#include "web/address.h"
#include "web/curl_session.h"

#include <algorithm>

namespace shareseek {
namespace {

// The base address in the absolute form that libcurl's parser reads.
std::string absoluteForm(const Text& address) {
    // Rebuilt from hostOf (port kept) and objectPathOf, so an address without a scheme gets one,
    // and its host is lowered, before libcurl reads it.
    return (isSecureAddress(address) ? "https://" : "http://") +
           hostOf(address, false, true).bytes() +
           percentEncodeForRequest(objectPathOf(address).view());
}

std::optional<std::string> urlPart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    // When the get fails, value stays unset and nothing has to be freed.
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK)
        return std::nullopt;
    std::string out(value);
    // The string was allocated by libcurl, so it is copied first and then released with curl_free.
    curl_free(value);
    return out;
}

} // namespace

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<std::string> locationHeader(const std::vector<std::string>& headerLines) {
    std::optional<std::string> location;
    for (const std::string& line : headerLines) {
        if (!ascii::startsWithIgnoringCase(line, "location:"))
            continue;
        // Skips the 9 bytes of "location:"; the prefix was matched in any letter case.
        const std::string_view value = std::string_view(line).substr(9);
        const auto begin = value.find_first_not_of(" \t");
        const auto end = value.find_last_not_of(" \t");
        // Each later Location line overwrites the one before, so the last wins. A value of only
        // spaces or tabs gives an empty string, not nullopt.
        location = begin == std::string_view::npos
                       ? std::string()
                       : std::string(value.substr(begin, end - begin + 1));
    }
    return location;
}

std::optional<Text> resolveRedirect(const Text& base, std::string_view location) {
    // An empty Location makes no hop.
    if (location.empty())
        return std::nullopt;
    const CurlUrl url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, absoluteForm(base).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    if (curl_url_set(url.get(), CURLUPART_URL, percentEncodeForRequest(location).c_str(), 0) !=
        CURLUE_OK)
        return std::nullopt;
    const std::optional<std::string> scheme = urlPart(url.get(), CURLUPART_SCHEME);
    if (!scheme || (*scheme != "http" && *scheme != "https"))
        return std::nullopt;
    // The fragment is the browser's own and is never sent.
    curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
    const std::optional<std::string> resolved = urlPart(url.get(), CURLUPART_URL);
    if (!resolved)
        return std::nullopt;
    return Text(*resolved);
}

// A 303 always makes the next hop a bodiless GET (method 0). A 301 or 302 does so only after a
// POST (method 1). A 307 or 308 keeps the method and the body.
bool redirectDropsBody(int status, int method) {
    return status == 303 || ((status == 301 || status == 302) && method == 1);
}

} // namespace shareseek
