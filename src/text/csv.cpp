/*
 * Writes one CSV field, quoting only when needed and doubling inner quotes: a"b becomes "a""b".
 */
#include "text/csv.h"

namespace shareseek {

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace shareseek
