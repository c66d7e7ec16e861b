#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A fuzz input read as an answer: its first line is where the answer's redirects ended, the
// rest its page; an input of one line is a page that was not moved.
struct FuzzAnswer {
    std::string_view finalAddress;
    std::string body;
};

inline FuzzAnswer fuzzAnswer(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line = input.find('\n');
    if (line == std::string_view::npos)
        return {{}, std::string(input)};
    return {input.substr(0, line), std::string(input.substr(line + 1))};
}
