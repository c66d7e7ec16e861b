/*
 * Turns the raw text of one HTTP request into a FakeRequest that the fake services route on.
 * readFakeRequest takes the method from the request line. It takes the first path segment as the
 * service name, keeps the rest of the path, and decodes the query through decodeFields. It then
 * reads each header with its name in lower case and keeps everything after the blank line as the
 * body. decodeFields serves both queries and form bodies, and at, headerHolds and fieldsHold
 * answer lookups on the maps it fills.
 */
#include "fake_engine/fake_share_request.h"

#include "text/percent_encoding.h"

namespace shareseek::fake {
namespace {

std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '+') {
            out += ' ';
        } else if (text[at] == '%' && at + 2 < text.size() && hexValue(text[at + 1]) >= 0 &&
                   hexValue(text[at + 2]) >= 0) {
            // "%41" gives 4*16+1 = 65, the byte 'A', and skips the two digits; a '%' without two
            // hex digits after it is kept as it is.
            out += static_cast<char>(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2]));
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::map<std::string, std::string> decodeFields(std::string_view fields) {
    std::map<std::string, std::string> out;
    while (!fields.empty()) {
        const std::size_t amp = fields.find('&');
        const std::string_view field = fields.substr(0, amp);
        const std::size_t equals = field.find('=');
        // An empty field, as from "a=1&&b=2" or a trailing '&', is skipped; a field without '='
        // maps to an empty value, and a repeated key keeps its last value.
        if (!field.empty())
            out[decoded(field.substr(0, equals))] =
                equals == std::string_view::npos ? "" : decoded(field.substr(equals + 1));
        // For "a=1&b" the first pass stores a as "1"; the second finds no '&', stores b as "" and
        // empties the rest, which ends the loop.
        fields = amp == std::string_view::npos ? std::string_view() : fields.substr(amp + 1);
    }
    return out;
}

std::optional<std::string> FakeRequest::at(const std::string& key) const {
    const auto found = query.find(key);
    return found == query.end() ? std::nullopt : std::optional(found->second);
}

bool FakeRequest::headerHolds(const std::string& name, std::string_view part) const {
    const auto found = headers.find(name);
    return found != headers.end() && found->second.find(part) != std::string::npos;
}

bool fieldsHold(const std::map<std::string, std::string>& fields,
                std::initializer_list<std::pair<const char*, const char*>> wanted) {
    for (const auto& [key, value] : wanted) {
        const auto found = fields.find(key);
        if (found == fields.end() || found->second != value)
            return false;
    }
    return true;
}

FakeRequest readFakeRequest(const std::string& request) {
    FakeRequest read;
    const std::size_t space = request.find(' ');
    read.method = request.substr(0, space);
    const std::size_t targetEnd = request.find(' ', space + 1);
    const std::string target = request.substr(space + 1, targetEnd - space - 1);
    const std::size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    if (question != std::string::npos)
        read.query = decodeFields(std::string_view(target).substr(question + 1));
    const std::size_t second = path.find('/', 1);
    // "/baidu/share/list" finds its second slash at 6, giving service "baidu" and path
    // "/share/list"; "/baidu" has none, so the service runs to the end and the path is "/".
    read.service = path.substr(1, second == std::string::npos ? second : second - 1);
    read.path = second == std::string::npos ? "/" : path.substr(second);
    const std::size_t headEnd = request.find("\r\n\r\n");
    // Header lines begin after the request line, and the loop stops at the blank line that ends
    // the head.
    std::size_t line = request.find("\r\n") + 2;
    while (line < headEnd) {
        const std::size_t end = request.find("\r\n", line);
        const std::string header = request.substr(line, end - line);
        const std::size_t colon = header.find(':');
        if (colon != std::string::npos) {
            std::size_t value = colon + 1;
            // Spaces after the colon are skipped, so "Host:  x" and "Host: x" both store "x".
            while (value < header.size() && header[value] == ' ')
                ++value;
            read.headers[lowered(header.substr(0, colon))] = header.substr(value);
        }
        line = end + 2;
    }
    // A request without a blank line has an empty body.
    read.body = headEnd == std::string::npos ? "" : request.substr(headEnd + 4);
    return read;
}

} // namespace shareseek::fake
