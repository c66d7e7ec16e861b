/*
 * Turns per-site search outcomes and failed HTTP exchanges into the Chinese phrases shown to the
 * user. The per-site text is built in layers: outcomeText puts the page, row and time counts
 * before endText, and endText puts the sequence of engines asked before the plain description of
 * the end. The summary and the empty-search explanation both count outcomes with the same small
 * predicates. The summary walks them through a fixed table, so its parts always come in that
 * order. Elapsed time is rounded to tenths with integer arithmetic, so no locale's decimal mark
 * can appear.
 */
#include "search/outcome_text.h"

#include "sources/engine_profiles.h"

#include "text/codepage.h"
#include "text/numbers.h"

namespace shareseek {
namespace {

int countIf(const std::vector<SiteOutcome>& outcomes, bool (*test)(SiteEnd)) {
    int count = 0;
    for (const SiteOutcome& outcome : outcomes)
        count += test(outcome.end) ? 1 : 0;
    return count;
}

// Three different ends all count as "完成" in the summary. SiteEnd::skipped matches no predicate, so
// a skipped site counts toward the total but appears in no part.
bool finished(SiteEnd end) {
    return end == SiteEnd::noNextPage || end == SiteEnd::pageCap || end == SiteEnd::repeatedPage;
}
bool running(SiteEnd end) {
    return end == SiteEnd::running;
}
bool verification(SiteEnd end) {
    return end == SiteEnd::verification;
}
bool network(SiteEnd end) {
    return end == SiteEnd::networkFailure;
}
bool unreadable(SiteEnd end) {
    return end == SiteEnd::unreadablePage;
}
bool aborted(SiteEnd end) {
    return end == SiteEnd::aborted;
}

struct Part {
    bool (*test)(SiteEnd);
    const char8_t* words;
};

// The parts of the summary, in the order they are said.
constexpr Part summaryParts[] = {
    {finished, u8" 个完成"},
    {running, u8" 个正在搜索"},
    {verification, u8" 个要求安全验证"},
    {network, u8" 个网络错误"},
    {unreadable, u8" 个页面无法识别"},
    {aborted, u8" 个意外中断"},
};

} // namespace

Text secondsText(std::chrono::milliseconds elapsed) {
    // The added 50 rounds to the nearest tenth: 949 ms gives 999 / 100 = 9 tenths, shown as "0.9",
    // and 950 ms gives 10 tenths, shown as "1.0".
    const long long tenths = (elapsed.count() + 50) / 100;
    return decimalText(tenths / 10) + Text(".") + decimalText(tenths % 10);
}

Text elapsedText(std::chrono::milliseconds elapsed) {
    return secondsText(elapsed) + literal(u8" 秒");
}

namespace {

Text engineCaption(const std::string& name) {
    const EngineProfile* profile = engineNamed(name);
    // An engine with no profile is shown under its own name, converted from UTF-8.
    return profile ? literal(profile->caption) : utf8ToText(name);
}

// Which engines the site asked, when another than the system's alone: "必应：", or
// "百度要求验证，改用必应：".
Text enginesText(const SiteOutcome& outcome) {
    // No engines recorded means the system's engine alone, which gets no prefix.
    if (outcome.engines.empty())
        return Text();
    Text text;
    // Every engine but the last is said to have asked for verification; "改用" appears only when
    // there was more than one engine. With two engines the text reads "百度要求验证，改用必应：".
    for (std::size_t at = 0; at + 1 < outcome.engines.size(); ++at)
        text += engineCaption(outcome.engines[at]) + literal(u8"要求验证，");
    if (outcome.engines.size() > 1)
        text += literal(u8"改用");
    return text + engineCaption(outcome.engines.back()) + literal(u8"：");
}

Text plainEndText(const SiteOutcome& outcome) {
    switch (outcome.end) {
    case SiteEnd::running:
        return literal(u8"正在搜索");
    case SiteEnd::noNextPage:
        return literal(u8"没有下一页");
    case SiteEnd::pageCap:
        return literal(u8"已到页数上限");
    case SiteEnd::repeatedPage:
        return literal(u8"搜索引擎重复给出已有的一页，没有更多结果");
    case SiteEnd::verification:
        return literal(u8"搜索引擎要求安全验证（") + outcome.reason + literal(u8"）") +
               (outcome.rows == 0 ? literal(u8"，未取得结果") : Text());
    case SiteEnd::unreadablePage:
        return literal(u8"页面无法识别");
    case SiteEnd::networkFailure:
        return literal(u8"网络错误：") + outcome.reason;
    case SiteEnd::aborted:
        return literal(u8"搜索意外中断：") + outcome.reason;
    case SiteEnd::skipped:
        return literal(u8"已跳过：") + outcome.reason;
    }
    // This is reached only for a value outside the enumerators listed above.
    return Text();
}

} // namespace

Text endText(const SiteOutcome& outcome) {
    return enginesText(outcome) + plainEndText(outcome);
}

Text outcomeText(const SiteOutcome& outcome) {
    return decimalText(outcome.pages) + literal(u8" 页，") + decimalText(outcome.rows) +
           literal(u8" 条，") + elapsedText(outcome.elapsed) + literal(u8"：") + endText(outcome);
}

Text outcomeSummary(const std::vector<SiteOutcome>& outcomes) {
    Text summary = decimalText(static_cast<long long>(outcomes.size())) + literal(u8" 个网盘");
    Text separator = literal(u8"：");
    // A part with a zero count is left out. The first part shown follows "：" and the rest follow
    // "，". With 22 outcomes, 18 finished and 4 asking for verification, the result is "22 个网盘：18
    // 个完成，4 个要求安全验证"; when every count is zero, only "22 个网盘" remains.
    for (const Part& part : summaryParts) {
        const int count = countIf(outcomes, part.test);
        if (count == 0)
            continue;
        summary += separator + decimalText(count) + literal(part.words);
        separator = literal(u8"，");
    }
    return summary;
}

Text emptySearchExplanation(const std::vector<SiteOutcome>& outcomes) {
    int rows = 0;
    for (const SiteOutcome& outcome : outcomes)
        rows += outcome.rows;
    const int verifications = countIf(outcomes, verification);
    const int failures = countIf(outcomes, network);
    // The explanation is given only when no site returned a row, none is still running, and at
    // least one asked for verification or hit a network error.
    if (rows > 0 || countIf(outcomes, running) > 0 || verifications + failures == 0)
        return Text();
    Text text = literal(u8"没有找到结果：");
    if (verifications > 0)
        text += decimalText(verifications) + literal(u8" 个网盘要求安全验证");
    if (verifications > 0 && failures > 0)
        text += literal(u8"，");
    if (failures > 0)
        text += decimalText(failures) + literal(u8" 个网盘网络错误");
    return text + literal(u8"（详见“搜索状态”）");
}

Text exchangeFailureText(const ExchangeStatus& status) {
    switch (status.failure) {
    case ExchangeFailure::none:
        break;
    case ExchangeFailure::noAddress:
        return literal(u8"地址无效");
    case ExchangeFailure::hostNotFound:
        return literal(u8"找不到服务器");
    case ExchangeFailure::refused:
        return literal(u8"无法连接到服务器");
    case ExchangeFailure::timedOut:
        return literal(u8"连接超时");
    case ExchangeFailure::cutShort:
        // A cut-short exchange is worded by whether an HTTP status was recorded before the cut.
        return literal(status.httpStatus == 0 ? u8"服务器断开了连接" : u8"页面未接收完整");
    case ExchangeFailure::tooManyRedirects:
        return literal(u8"重定向次数过多");
    case ExchangeFailure::bodyTooLarge:
        return literal(u8"页面过大");
    case ExchangeFailure::other:
        return literal(u8"连接失败（") + utf8ToText(status.error) + literal(u8"）");
    }
    // Only ExchangeFailure::none reaches here. Status 0 means no answer, 400 and above is an HTTP
    // error, and anything else is success, which gives empty text.
    if (status.httpStatus == 0)
        return literal(u8"服务器没有回答");
    if (status.httpStatus >= 400)
        return literal(u8"服务器返回 HTTP ") + decimalText(status.httpStatus);
    return Text();
}

} // namespace shareseek
