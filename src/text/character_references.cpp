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

Text decodeCharacterReferences(const Text& html) {
    const string_view s = html.view();
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A reference is short: looking no further keeps a page of lone '&' linear.
        const std::size_t semicolon =
            s[i] == '&' ? s.substr(0, i + 11).find(';', i + 1) : string_view::npos;
        const std::optional<char32_t> named =
            semicolon != string_view::npos ? referencedCharacter(s.substr(i + 1, semicolon - i - 1))
                                           : std::nullopt;
        const Text decoded = named ? utf8ToText(utf8::encode(*named)) : Text();
        // A character code page 936 lacks comes back as "?": keep the reference instead.
        if (!named || (decoded == Text("?") && *named != U'?')) {
            out += s[i];
            continue;
        }
        out += decoded.bytes();
        i = semicolon;
    }
    return Text(std::move(out));
}

} // namespace shareseek
