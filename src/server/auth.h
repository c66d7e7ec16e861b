#pragma once

#include <optional>
#include <string>

// Who may ask: with a token set, every request but the health and the login ones carries it as
// "Authorization: Bearer TOKEN". Clients that log in give the token as the password and get it
// back as theirs.
namespace shareseek::server {

struct AuthRefusal {
    std::string code; // AUTH_TOKEN_MISSING, AUTH_TOKEN_INVALID_FORMAT, AUTH_TOKEN_INVALID
    std::string message;
};

// Nothing when the request may go on; `authorization` is the header's value, if any.
std::optional<AuthRefusal> refusal(const std::string& token, const std::string& path,
                                   const std::optional<std::string>& authorization);

// Compares without telling by its time how much of the guess was right.
bool sameSecret(const std::string& a, const std::string& b);

} // namespace shareseek::server
