// Every reader of what a share holds, over an arbitrary answer read at either step, with and
// without a code: no crash, and bounded details: at most maxListedFiles files, every name valid
// UTF-8 of at most maxDetailNameBytes, every size and count within [0, maxShareBytes]. What the
// verdict store keeps of them comes back the same. The input is the answer's body.
#include "checks/details_json.h"
#include "checks/service_checkers.h"
#include "text/utf8.h"

#include <cstdlib>
#include <optional>
#include <string_view>

using namespace shareseek;

namespace {

struct Service {
    const char* link;
    const ServiceChecker& checker;
};

const Service services[] = {
    {"https://pan.baidu.com/s/1AbCdEf", baiduChecker},
    {"https://www.alipan.com/s/hN7sK2m", aliyunChecker},
    {"https://pan.quark.cn/s/3f9a1c2b", quarkChecker},
    {"https://cloud.189.cn/t/ZbQvAfU7", tianyiChecker},
    {"https://www.123pan.com/s/abcd-Ef", pan123Checker},
    {"https://115.com/s/sw3abcd1234", pan115Checker},
};

void require(bool holds) {
    if (!holds)
        std::abort();
}

void requireName(const std::string& name) {
    require(name.size() <= maxDetailNameBytes && utf8::wellFormed(name));
}

void requireBytes(const std::optional<std::int64_t>& bytes) {
    require(!bytes || (*bytes >= 0 && *bytes <= maxShareBytes));
}

void requireBounded(const ShareDetails& details) {
    requireName(details.name);
    requireBytes(details.size);
    requireBytes(details.fileCount);
    require(details.files.size() <= maxListedFiles);
    for (const SharedFile& file : details.files) {
        requireName(file.name);
        requireBytes(file.size);
    }
    require(detailsFromJson(detailsJson(details)) == details); // kept as it was read
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const json parsed = json::parse(body, nullptr, false);
    const json fields = parsed.is_object() ? parsed : json::object();
    const CheckAnswer answer{.httpStatus = 200, .body = body};
    for (const Service& service : services) {
        require(service.checker.details != nullptr);
        for (const char* code : {"", "ab12"}) {
            ShareLink share = *recogniseShareLink(service.link);
            share.code = code;
            const std::string origin(service.checker.origin);
            for (const int step : {0, 1}) {
                // The reader alone, whatever the verdict would be.
                requireBounded(service.checker.details({share, step, answer, fields, origin}));
                // And as a check gives it.
                const CheckStep read = readCheckAnswer(share, step, answer);
                if (read.verdict)
                    requireBounded(read.verdict->details);
            }
        }
    }
    return 0;
}
