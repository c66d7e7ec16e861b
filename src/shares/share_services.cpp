/*
 * Holds the table of supported share services and the lookups over it: by kind, by host and by
 * command-line name. Each entry points at constexpr arrays of hosts, link forms and code keys
 * defined above it, so its spans stay valid for the whole run. shareService() indexes the table by
 * the enum's value. serviceOfHost() walks the entries in order, checking exact hosts and
 * subdomains before each entry's host prefix.
 */
#include "shares/share_services.h"

#include <array>

namespace shareseek {
namespace {

using namespace std::string_view_literals;

// Each entry as the public descriptions of the service give it (hosts, link forms, where the
// code is written); the fake share services reproduce them.
constexpr std::array baiduHosts{"pan.baidu.com"sv, "yun.baidu.com"sv};
// Both forms have the canonical "/s/1", and the id is taken after the "1". So "/s/1abcd" and
// "/share/init?surl=abcd" give the same canonical address.
constexpr std::array baiduForms{LinkForm{"/s/1", "/s/1"}, LinkForm{"/share/init?surl=", "/s/1"}};
constexpr std::array pwdKeys{"pwd"sv};

constexpr std::array aliyunHosts{"www.alipan.com"sv, "alipan.com"sv, "www.aliyundrive.com"sv,
                                 "aliyundrive.com"sv};
constexpr std::array aliyunForms{LinkForm{"/s/", "/s/"}, LinkForm{"/t/", "/t/"}};

constexpr std::array quarkHosts{"pan.quark.cn"sv};
constexpr std::array quarkForms{LinkForm{"/s/", "/s/"}};
constexpr std::array quarkKeys{"pwd"sv, "passcode"sv};

constexpr std::array tianyiHosts{"cloud.189.cn"sv, "h5.cloud.189.cn"sv};
// The id may sit after a '#'. idOf() matches the whole text after the host literally, so each
// fragment form needs its own full prefix, and all four rewrite to "/t/<id>".
constexpr std::array tianyiForms{LinkForm{"/t/", "/t/"}, LinkForm{"/web/share?code=", "/t/"},
                                 LinkForm{"/web/share.html#/t/", "/t/"},
                                 LinkForm{"/share.html#/t/", "/t/"}};

constexpr std::array pan123Hosts{"123pan.com"sv, "123pan.cn"sv,  "123684.com"sv, "123685.com"sv,
                                 "123912.com"sv, "123592.com"sv, "123865.com"sv};
constexpr std::array pan123Forms{LinkForm{"/s/", "/s/"}};

constexpr std::array lanzouHosts{"lanzn.com"sv, "lanzv.com"sv, "woozooo.com"sv};
// The "/s/" and "/b" forms are tried before the bare "/" form, which needs at least 6 characters
// and a digit so that ordinary page paths are not taken. "/b0abc12" matches the "/b" form with the
// id "0abc12".
constexpr std::array lanzouForms{LinkForm{"/s/", "/s/"}, LinkForm{"/b", "/b", 6, true},
                                 LinkForm{"/", "/", 6, true}};

constexpr std::array pan115Hosts{"115.com"sv, "115cdn.com"sv, "anxia.com"sv};
constexpr std::array pan115Forms{LinkForm{"/s/", "/s/"}};
constexpr std::array passwordKeys{"password"sv};

constexpr std::array xunleiHosts{"pan.xunlei.com"sv};
constexpr std::array xunleiForms{LinkForm{"/s/", "/s/"}};

constexpr std::array ucHosts{"drive.uc.cn"sv, "fast.uc.cn"sv};
constexpr std::array ucForms{LinkForm{"/s/", "/s/"}};

constexpr std::array caiyunHosts{"caiyun.139.com"sv, "yun.139.com"sv};
// The "/m/i?" form takes the id right after the '?'. All four forms rewrite to "/w/i/<id>".
constexpr std::array caiyunForms{LinkForm{"/m/i?", "/w/i/"}, LinkForm{"/w/i/", "/w/i/"},
                                 LinkForm{"/link/w/i/", "/w/i/"},
                                 LinkForm{"/shareweb/#/w/i/", "/w/i/"}};

// With an empty key list, codeOf() finds no code and openingAddress() leaves the code out.
constexpr std::array<std::string_view, 0> noKeys{};

// Entries must stay in ShareKind order, because shareService() indexes by the enumerator's value;
// the ten entries match the enum's ten values. Fields, in order: kind, name, caption, main host,
// hosts, host prefix, forms, code keys, and the minimum and maximum code length. `{}` leaves the
// host prefix empty, which matchesPrefix() rejects, so only one entry is matched by prefix.
const std::array<ShareService, 10> services{{
    {ShareKind::baidu,
     "baidu",
     u8"百度网盘",
     "pan.baidu.com",
     baiduHosts,
     {},
     baiduForms,
     pwdKeys,
     4,
     4},
    {ShareKind::aliyun,
     "aliyun",
     u8"阿里云盘",
     "www.alipan.com",
     aliyunHosts,
     {},
     aliyunForms,
     noKeys,
     4,
     4},
    {ShareKind::quark,
     "quark",
     u8"夸克网盘",
     "pan.quark.cn",
     quarkHosts,
     {},
     quarkForms,
     quarkKeys,
     4,
     4},
    {ShareKind::tianyi,
     "tianyi",
     u8"天翼云盘",
     "cloud.189.cn",
     tianyiHosts,
     {},
     tianyiForms,
     noKeys,
     4,
     4},
    {ShareKind::pan123,
     "123pan",
     u8"123云盘",
     "www.123pan.com",
     pan123Hosts,
     {},
     pan123Forms,
     pwdKeys,
     4,
     4},
    {ShareKind::lanzou, "lanzou", u8"蓝奏云", "www.lanzoui.com", lanzouHosts, "lanzou", lanzouForms,
     pwdKeys, 3, 6},
    {ShareKind::pan115,
     "115",
     u8"115网盘",
     "115.com",
     pan115Hosts,
     {},
     pan115Forms,
     passwordKeys,
     4,
     4},
    {ShareKind::xunlei,
     "xunlei",
     u8"迅雷云盘",
     "pan.xunlei.com",
     xunleiHosts,
     {},
     xunleiForms,
     pwdKeys,
     4,
     4},
    {ShareKind::uc, "uc", u8"UC网盘", "drive.uc.cn", ucHosts, {}, ucForms, noKeys, 4, 4},
    {ShareKind::caiyun,
     "caiyun",
     u8"移动云盘",
     "caiyun.139.com",
     caiyunHosts,
     {},
     caiyunForms,
     noKeys,
     4,
     4},
}};

// The suffix must follow a dot: "a.example.com" is of "example.com", while "badexample.com" is
// not.
bool isHostOrSubdomain(std::string_view host, std::string_view of) {
    return host == of || (host.size() > of.size() && host.ends_with(of) &&
                          host[host.size() - of.size() - 1] == '.');
}

// "lanzoui.com", "www.lanzoux.com": a host whose last two labels are the prefix, some letters,
// and ".com".
bool matchesPrefix(std::string_view host, std::string_view prefix) {
    if (prefix.empty() || !host.ends_with(".com"))
        return false;
    host.remove_suffix(4);
    const std::size_t dot = host.rfind('.');
    const std::string_view label = dot == std::string_view::npos ? host : host.substr(dot + 1);
    if (!label.starts_with(prefix))
        return false;
    for (const char c : label.substr(prefix.size()))
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

} // namespace

std::span<const ShareService> shareServices() {
    return services;
}

// No range check: `kind` must be a listed enumerator, and the table order decides which entry is
// returned.
const ShareService& shareService(ShareKind kind) {
    return services[static_cast<std::size_t>(kind)];
}

// The first entry whose hosts or prefix match wins, so table order settles any host that two
// entries would both claim.
const ShareService* serviceOfHost(std::string_view host) {
    for (const ShareService& service : services) {
        for (const std::string_view known : service.hosts)
            if (isHostOrSubdomain(host, known))
                return &service;
        if (matchesPrefix(host, service.hostPrefix))
            return &service;
    }
    return nullptr;
}

// An exact, case-sensitive comparison with each entry's name.
const ShareService* serviceNamed(std::string_view name) {
    for (const ShareService& service : services)
        if (service.name == name)
            return &service;
    return nullptr;
}

} // namespace shareseek
