/*
 * Rewrites UTF-8 so no control byte reaches a terminal: C0 controls and DEL become caret notation,
 * C1 controls become "<U+00..>" forms, and all other bytes pass unchanged.
 */
#include "cli/terminal_text.h"

#include "text/percent_encoding.h"

namespace shareseek::cli {
namespace {

// "^@" to "^_" for C0, "^?" for DEL.
void appendCaret(std::string& out, unsigned char byte) {
    out += '^';
    // Adding 0x40 maps 0x00 to '@' and 0x1B to '['.
    out += byte == 0x7F ? '?' : static_cast<char>(byte + 0x40);
}

bool isC0OrDel(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

std::string visibleUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (isC0OrDel(byte)) {
            appendCaret(out, byte);
        } else if (byte == 0xC2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // The C1 control's second byte is its code point, so C2 9B shows as U+009B; ++i
            // consumes that byte.
            const auto c1 = static_cast<unsigned char>(utf8[++i]);
            out += "<U+00";
            out += hexDigits[c1 >> 4];
            out += hexDigits[c1 & 15];
            out += '>';
        } else {
            out += utf8[i];
        }
    }
    return out;
}

} // namespace shareseek::cli
