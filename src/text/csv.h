#pragma once

#include <string>
#include <string_view>

namespace shareseek {

// A CSV field as RFC 4180 has it: quoted when it holds a comma, a quote or a line break.
std::string csvField(std::string_view text);

} // namespace shareseek
