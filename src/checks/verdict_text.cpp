#include "checks/verdict_text.h"

namespace shareseek {
namespace {

constexpr std::string_view aliveWords = "有效";

} // namespace

std::string verdictWords(const CheckVerdict& verdict) {
    switch (verdict.verdict) {
    case Verdict::alive:
        return std::string(aliveWords);
    case Verdict::dead:
        return "已失效";
    case Verdict::needsCode:
        return "需提取码";
    case Verdict::unknown:
        break;
    }
    return std::string("未知：").append(verdict.reason);
}

bool wordsSayAlive(std::string_view words) {
    return words == aliveWords;
}

std::string_view verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::alive:
        return "alive";
    case Verdict::dead:
        return "dead";
    case Verdict::needsCode:
        return "needs_code";
    case Verdict::unknown:
        break;
    }
    return "unknown";
}

} // namespace shareseek
