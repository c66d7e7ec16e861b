#include "text/character_references.h"

#include "text/codepage.h"
#include "text/utf8.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

namespace shareseek {
namespace {

using std::string_view;

struct NamedReference {
    string_view name;
    char32_t character;
};
constexpr std::array<NamedReference, 8> namedReferences{{{"amp", U'&'},
                                                         {"lt", U'<'},
                                                         {"gt", U'>'},
                                                         {"quot", U'"'},
                                                         {"apos", U'\''},
                                                         {"nbsp", U' '},
                                                         {"middot", U'\u00B7'},
                                                         {"hellip", U'\u2026'}}};

// The character a reference's body (between '&' and ';') names.
std::optional<char32_t> referencedCharacter(string_view body) {
    if (body.size() >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const string_view digits = body.substr(hex ? 2 : 1);
        std::uint32_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        if (error != std::errc() || end != digits.data() + digits.size() || value == 0 ||
            value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        return static_cast<char32_t>(value);
    }
    for (const NamedReference& named : namedReferences)
        if (body == named.name)
            return named.character;
    return std::nullopt;
}

} // namespace

namespace {

// `html` with each reference replaced by what `write` makes of its character; a reference
// `write` declines (returns false for) stays as written.
template <class Write> std::string decodeReferences(string_view s, Write write) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A reference is short: looking no further keeps a page of lone '&' linear.
        const std::size_t semicolon =
            s[i] == '&' ? s.substr(0, i + 11).find(';', i + 1) : string_view::npos;
        const std::optional<char32_t> named =
            semicolon != string_view::npos ? referencedCharacter(s.substr(i + 1, semicolon - i - 1))
                                           : std::nullopt;
        if (!named || !write(*named, out)) {
            out += s[i];
            continue;
        }
        i = semicolon;
    }
    return out;
}

} // namespace

Text decodeCharacterReferences(const Text& html) {
    return Text(decodeReferences(html.view(), [](char32_t c, std::string& out) {
        const Text decoded = utf8ToText(utf8::encode(c));
        // A character code page 936 lacks comes back as "?": keep the reference instead.
        if (decoded == Text("?") && c != U'?')
            return false;
        out += decoded.bytes();
        return true;
    }));
}

std::string decodeCharacterReferencesUtf8(std::string_view html) {
    return decodeReferences(html, [](char32_t c, std::string& out) {
        out += utf8::encode(c);
        return true;
    });
}

} // namespace shareseek
