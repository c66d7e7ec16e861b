#pragma once

#include "checks/share_checkers.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

// What every checker shares: the verdicts a reading comes to, fields of a JSON answer read
// with care (a missing or mistyped field is "not said"), and the texts of a page's own
// message elements (never its title, file names or scripts).
namespace shareseek {

using nlohmann::json;

CheckStep decided(Verdict verdict);
CheckStep undecided(std::string reason);
CheckStep askNext(CheckRequest request);
// The service wants a code: with the row's code sent, that code is wrong.
CheckStep codeRefused(const ShareLink& share);
// The service wants a code that none of its described requests takes: the row's code, if any,
// could not be tried.
CheckStep codeNotTried(const ShareLink& share);

inline constexpr std::string_view notRecognised = "无法识别的回答";
inline constexpr std::string_view wrongCode = "提取码不对";

std::string textAt(const json& object, const char* key);
// A number, or a number written as text; `otherwise` when neither.
long long numberAt(const json& object, const char* key, long long otherwise);
// True only for a JSON true.
bool flagAt(const json& object, const char* key);
// The object under `key`; an empty one when there is none.
const json& member(const json& object, const char* key);
// The list under `key`; nothing when there is none (an empty list is a list).
const json* listAt(const json& object, const char* key);
// A JSON string literal of `text`, quotes included.
std::string jsonString(std::string_view text);

// One kind of element a page marks its message with: `<tag attribute="value">`, where a
// class attribute matches any one of its classes.
struct ElementMark {
    std::string_view tag;
    std::string_view attribute;
    std::string_view value;
};

// Whether the page holds such an element.
bool holdsElement(std::string_view page, const ElementMark& mark);
// The texts of the first few such elements, their inner tags, scripts and styles left out.
std::vector<std::string> elementTexts(std::string_view page, const ElementMark& mark);
// Whether any of those texts holds one of `words`.
bool elementSays(std::string_view page, const ElementMark& mark,
                 std::span<const std::string_view> words);

} // namespace shareseek
