#pragma once

#include <optional>
#include <span>
#include <string_view>

// Today's share services as data, in one place: each kind's caption, every host name it is
// reached at, the forms its share links take and where it writes an extraction code. Services
// change their hosts and forms without notice: a change is an edit of the table, nothing more.
namespace shareseek {

enum class ShareKind { baidu, aliyun, quark, tianyi, pan123, lanzou, pan115, xunlei, uc, caiyun };

// One form of share link: the part after the host up to the share id ("/s/1", "/share/init?surl=",
// "/web/share.html#/t/"), and how the canonical link writes the same id.
struct LinkForm {
    std::string_view before;    // matched exactly (ASCII letter case ignored)
    std::string_view canonical; // after "https://<main host>", before the id
    std::size_t minIdLength = 4;
    // Whether the id must hold a digit: a bare "/<id>" form would otherwise take any page.
    bool idNeedsDigit = false;
};

struct ShareService {
    ShareKind kind;
    std::string_view name;      // for the command line: "baidu", "aliyun", ...
    std::u8string_view caption; // as the window shows it: "百度网盘"
    std::string_view mainHost;
    // Host names: exact, or a subdomain of one ("www.123pan.com" is of "123pan.com").
    std::span<const std::string_view> hosts;
    // Host names that begin so and end in ".com" ("lanzoui.com", "lanzoux.com", ...).
    std::string_view hostPrefix;
    std::span<const LinkForm> forms;
    // Query keys that carry the code in a share link ("pwd", "passcode", "password").
    std::span<const std::string_view> codeKeys;
    std::size_t minCode = 2, maxCode = 8; // the code's length in characters
};

// Every service, in the order the window lists them.
std::span<const ShareService> shareServices();

// The service of `kind`.
const ShareService& shareService(ShareKind kind);

// The service of a lower-case host name, if it is one of them.
const ShareService* serviceOfHost(std::string_view host);

// The service named `name` ("baidu", "quark", ...), if any.
const ShareService* serviceNamed(std::string_view name);

} // namespace shareseek
