// Every checker's reading of an arbitrary answer: no crash, a reason beside every unknown, and
// nothing but unknown from an answer that holds none of the signs any service writes.
#include "checks/share_checkers.h"

#include <cstdlib>
#include <string_view>

using namespace shareseek;

namespace {

// Pieces every recognised answer holds at least one of.
bool holdsASign(std::string_view body) {
    for (const std::string_view sign :
         {"{",    "过期时间", "file-list", "请输入提取码", "提取文件", "取消",     "删除",
          "过期", "侵权",     "没找到",    "来晚啦",       "不存在",   "失效",     "输入密码",
          "pwd",  "filename", "n_box",     "违规",         "停止分享", "passcode", "share-info"})
        if (body.find(sign) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (const char* link :
         {"https://pan.baidu.com/s/1AbCdEf", "https://www.alipan.com/s/hN7sK2m",
          "https://pan.quark.cn/s/3f9a1c2b", "https://cloud.189.cn/t/ZbQvAfU7",
          "https://www.123pan.com/s/abcd-Ef", "https://www.lanzoui.com/iAbc12345",
          "https://115.com/s/sw3abcd1234", "https://drive.uc.cn/s/1a2b3c4d",
          "https://caiyun.139.com/w/i/0F5CJabc"}) {
        const ShareLink share = *recogniseShareLink(link);
        for (const int step : {0, 1}) {
            const CheckStep read = readCheckAnswer(
                share, step, {.httpStatus = 200, .finalAddress = link, .body = body});
            if (!read.verdict)
                continue;
            const bool unknown = read.verdict->verdict == Verdict::unknown;
            if (unknown == read.verdict->reason.empty())
                std::abort(); // an unknown without its reason, or a reason beside a verdict
            if (!unknown && !holdsASign(body))
                std::abort(); // a verdict from an answer that says nothing we know
        }
    }
    return 0;
}
