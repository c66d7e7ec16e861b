/*
 * Builds the built-in services: five sites sharing the disk-search form, built once into a static
 * list that builtInService searches by name. Each site's name is also its host.
 */
#include "sources/json_service.h"

namespace shareseek {
namespace {

// The "disk search" form many sites share: a POST of the whole form, the list under
// data.list, the code 200.
JsonServiceProfile diskSearch(std::string name, std::string path = "/v1/search/disk") {
    // The body asks for a fixed size of 30, the default page size; {page} stands bare as a JSON
    // number, while {keyword} sits inside quotes.
    return {.name = name,
            .host = name,
            .path = std::move(path),
            .post = true,
            .bodyTemplate = R"({"page": {page}, "q": "{keyword}", "user": "", "exact": false, )"
                            R"("format": [], "share_time": "", "size": 30, "type": "", )"
                            R"("exclude_user": [], "adv_params": {"wechat_pwd": "", )"
                            R"("platform": "pc"}})",
            .headers = {"Content-Type: application/json", "Referer: https://{host}/search"},
            .list = "data.list",
            .title = "disk_name",
            .link = "link",
            .code = "disk_pass",
            .time = "shared_time",
            .files = "files",
            .status = "code",
            .okStatus = {200},
            .refusals = {"请求过于频繁", "too many requests", "验证码"}};
}

} // namespace

const std::vector<JsonServiceProfile>& builtInServices() {
    // Order matters: a services file's "disk" form copies the entry at index 1.
    static const std::vector<JsonServiceProfile> services{
        diskSearch("hunhepan.com", "/open/search/disk"),
        diskSearch("qkpanso.com"),
        diskSearch("kuake8.com"),
        diskSearch("www.misoso.cc"),
        diskSearch("www.melost.cn"),
    };
    return services;
}

// An exact, case-sensitive match; the pointer stays valid for the program's life, since the list
// is static.
const JsonServiceProfile* builtInService(std::string_view name) {
    for (const JsonServiceProfile& service : builtInServices())
        if (service.name == name)
            return &service;
    return nullptr;
}

} // namespace shareseek
