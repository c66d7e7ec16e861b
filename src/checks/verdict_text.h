#pragma once

#include "checks/verdict.h"

#include <string>
#include <string_view>

// How a verdict is written: in the window's words and in the names the command line prints.
namespace shareseek {

// "有效", "已失效", "需提取码" (or "需提取码：<reason>"), "未知：<reason>" (UTF-8).
std::string verdictWords(const CheckVerdict& verdict);
// While the service is being asked.
inline constexpr std::string_view checkingWords = "检查中…";

// What the window's status line and the command line say when a damaged verdict file was set
// aside at `aside` (UTF-8).
std::string setAsideWords(const std::string& aside);

// "alive", "dead", "needs_code", "unknown".
std::string_view verdictName(Verdict verdict);

} // namespace shareseek
