#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Public channel preview pages ("https://t.me/s/<channel>?q=<keyword>"): each message's text,
// time and the share links in it, and where the older messages are. All texts are UTF-8.
namespace shareseek {

// One link of a message: its address, and the code written beside it, if any.
struct MessageLink {
    std::string address;
    std::string code;
};

// Bounds on what one message may cost: a hostile page may hold thousands of links in one.
inline constexpr std::size_t maxLinksPerMessage = 100;
inline constexpr std::size_t maxMessageBytes = 16 * 1024; // a message holds 4,096 characters

struct ChannelMessage {
    std::string id;    // "<channel>/<number>"
    std::string time;  // as the page writes it (ISO 8601)
    std::string title; // the first line: tags removed, references decoded, spaces folded
    std::string text;  // every line, folded alike, lines joined by a space (at most
                       // maxMessageBytes, cut between characters)
    // In order, each address once: hrefs and plain-text ones; the first maxLinksPerMessage.
    std::vector<MessageLink> links;
};

struct ChannelPage {
    bool previewPage = false; // a channel's preview page at all (a moved or foreign page is not)
    std::vector<ChannelMessage> messages;
    std::optional<std::string> olderBefore; // the "before=" value of the older page
};

// The preview page's address: `host` is "t.me" (asked over https) or a test's
// ("http://" taken unless it says otherwise).
std::string channelPageAddress(std::string_view host, std::string_view channel,
                               std::string_view keyword,
                               const std::optional<std::string>& before = std::nullopt);

// Reads an answer, `finalAddress` being where its redirects ended.
ChannelPage readChannelPage(std::string_view body, std::string_view finalAddress);

// Whether `name` can be a channel's name (letters, digits and "_", 3 to 64 of them).
bool isChannelName(std::string_view name);

// The names of a channel list: one a line ("@name" too), blank lines, "#" comments and names
// that are no channel's left out, each name once.
std::vector<std::string> channelNamesOf(std::string_view text);

} // namespace shareseek
