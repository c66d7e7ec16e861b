/*
 * Turns a verdict into the window's words or the command line's names, and words the notice of a
 * set-aside verdict file; in both switches, the unknown case and any value outside the enum reach
 * the return after the switch.
 */
#include "checks/verdict_text.h"

namespace shareseek {

std::string verdictWords(const CheckVerdict& verdict) {
    switch (verdict.verdict) {
    case Verdict::alive:
        return "有效";
    case Verdict::dead:
        return "已失效";
    case Verdict::needsCode: // with why the row's own code did not open it, when it had one
        // A refused code "提取码不对" gives "需提取码：提取码不对"; an empty reason gives only "需提取码".
        return verdict.reason.empty() ? "需提取码" : "需提取码：" + verdict.reason;
    case Verdict::unknown:
        break;
    }
    // An empty reason still gives the prefix "未知：".
    return std::string("未知：").append(verdict.reason);
}

std::string setAsideWords(const std::string& aside) {
    return "检查记录文件已损坏，已另存为 " + aside + "，重新开始记录";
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
