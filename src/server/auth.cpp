/*
 * Decides whether a request may go on under the configured bearer token, comparing the guess byte
 * by byte over its whole length.
 */
#include "server/auth.h"

namespace shareseek::server {

bool sameSecret(const std::string& a, const std::string& b) {
    // A length mismatch alone sets differ, yet the loop still runs over all of a.
    unsigned char differ = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        differ |= static_cast<unsigned char>(a[i] ^ b[i % (b.empty() ? 1 : b.size())]);
    // An empty token never matches, whatever the guess.
    return differ == 0 && !b.empty();
}

std::optional<AuthRefusal> refusal(const std::string& token, const std::string& path,
                                   const std::optional<std::string>& authorization) {
    // Without a token every path passes, and so do the health path, the login paths and anything
    // outside /api/.
    if (token.empty() || path == "/api/health" || path.starts_with("/api/auth/") ||
        !path.starts_with("/api/"))
        return std::nullopt;
    if (!authorization || authorization->empty())
        return AuthRefusal{"AUTH_TOKEN_MISSING", "未提供认证令牌"};
    constexpr std::string_view bearer = "Bearer ";
    // "Bearer " with nothing after it counts as a format error rather than a wrong token.
    if (!authorization->starts_with(bearer) || authorization->size() == bearer.size())
        return AuthRefusal{"AUTH_TOKEN_INVALID_FORMAT", "认证令牌格式错误"};
    if (!sameSecret(authorization->substr(bearer.size()), token))
        return AuthRefusal{"AUTH_TOKEN_INVALID", "认证令牌无效"};
    return std::nullopt;
}

} // namespace shareseek::server
