#include "checks/verdict_text.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

// The words 状态 shows and the names the command line writes, each written out here: a word
// swapped in the code must not read back as right.
TEST(VerdictText, EachVerdictHasItsWordsAndItsName) {
    struct Case {
        CheckVerdict verdict;
        const char* words;
        const char* name;
    };
    const Case cases[] = {
        {{Verdict::alive, ""}, "有效", "alive"},
        {{Verdict::dead, ""}, "已失效", "dead"},
        {{Verdict::needsCode, ""}, "需提取码", "needs_code"},
        {{Verdict::needsCode, "提取码不对"}, "需提取码：提取码不对", "needs_code"},
        {{Verdict::unknown, "网络错误：超时"}, "未知：网络错误：超时", "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verdictWords(c.verdict), c.words);
        EXPECT_EQ(verdictName(c.verdict.verdict), c.name);
    }
}

} // namespace
} // namespace shareseek
