/*
 * Reads a public channel's preview page. It builds the search address, parses the HTML, and turns
 * each message into an id, time, title, text and links with codes. readChannelPage() checks the
 * final address, finds message nodes by class, and calls readMessage() on each. readMessage()
 * flattens the text, places the addresses written in it and the hrefs of its anchors, then
 * giveCodes() pairs code mentions with those links. The "more" anchor's data-before value is kept
 * for fetching older messages. channelNamesOf() and isChannelName() read a list of channel names.
 */
#include "sources/channel_page.h"

#include "shares/share_codes.h"
#include "sources/html_document.h"
#include "sources/xpath_class.h"
#include "text/percent_encoding.h"
#include "web/address.h"

#include <libxml/tree.h>

#include <algorithm>
#include <unordered_set>

namespace shareseek {
namespace {

// A message node must carry data-post, which readMessage() uses as the message id. The text and
// time paths are relative to a message and take only the first match.
constexpr std::string_view messagesXPath =
    "//div[" XPATH_HAS_CLASS("tgme_widget_message") "][@data-post]";
constexpr std::string_view textXPath =
    "(.//div[" XPATH_HAS_CLASS("tgme_widget_message_text") "])[1]";
constexpr std::string_view timeXPath = "(.//time[@datetime])[1]";
constexpr std::string_view moreXPath =
    "//a[" XPATH_HAS_CLASS("tme_messages_more") "][@data-before]";
// A page counts as a preview page when either container class is present, even if it holds no
// messages.
constexpr std::string_view channelXPath = "//*[" XPATH_HAS_CLASS(
    "tgme_channel_history") " or " XPATH_HAS_CLASS("tgme_widget_message_wrap") "]";
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The text of a message with its line breaks (<br> and newlines) kept as '\n'.
void appendText(xmlNode* node, std::string& out) {
    // Recurses into every element. <br> becomes '\n' and each p or div adds one after its content,
    // so paragraphs become separate lines for foldedLines().
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content)
                out += reinterpret_cast<const char*>(child->content);
        } else if (child->type == XML_ELEMENT_NODE) {
            const std::string_view name = reinterpret_cast<const char*>(child->name);
            if (name == "br")
                out += '\n';
            else
                appendText(child, out);
            if (name == "p" || name == "div")
                out += '\n';
        }
    }
}

// Each line with its spaces folded, empty lines left out.
std::vector<std::string> foldedLines(const std::string& text) {
    // '\r' counts as a space, so "\r\n" line ends still split once, on '\n'.
    std::vector<std::string> lines;
    std::string line;
    bool space = false;
    const auto endLine = [&] {
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        space = false;
    };
    for (const char c : text) {
        if (c == '\n') {
            endLine();
        } else if (isSpace(c)) {
            // A run of spaces only marks a pending separator, and only after some text, so leading
            // and trailing spaces vanish: "  a \t b  " becomes "a b".
            space = !line.empty();
        } else {
            if (space)
                line += ' ';
            space = false;
            line += c;
        }
    }
    endLine();
    return lines;
}

// Every "http://" or "https://" address written in `text`: up to the first space, quote, angle
// bracket or character outside ASCII.
std::vector<std::pair<std::size_t, std::size_t>> plainAddresses(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t at = text.find("http"); at != std::string_view::npos;
         at = text.find("http", at + 1)) {
        const std::string_view rest = text.substr(at);
        if (!rest.starts_with("http://") && !rest.starts_with("https://"))
            continue;
        std::size_t end = at;
        while (end < text.size()) {
            const auto byte = static_cast<unsigned char>(text[end]);
            if (byte <= 0x20 || byte >= 0x7F || byte == '"' || byte == '<' || byte == '>' ||
                byte == '\'')
                break;
            ++end;
        }
        found.emplace_back(at, end);
        // The next search starts at `end`, so an "http" inside an address already found is not
        // taken again.
        at = end - 1;
    }
    return found;
}

struct PlacedLink {
    std::size_t begin, end; // where it stands in the message's text; npos when nowhere
    std::string address;
};

// Characters (not bytes) of UTF-8 `text` in [from, to).
std::size_t charsBetween(std::string_view text, std::size_t from, std::size_t to) {
    std::size_t count = 0;
    for (std::size_t i = from; i < to && i < text.size(); ++i)
        count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return count;
}

// Each code mention goes to one link: the link it follows closely (within 10 characters)
// first, else the link it stands shortly before (within 20), as people write "链接 提取码：x"
// and "提取码：x 链接".
void giveCodes(const std::string& text, const std::vector<PlacedLink>& placed,
               std::vector<MessageLink>& links) {
    // Two passes. give(true) lets each link take a code written after it; give(false) then lets
    // links still without a code take one written before. Links are visited in placed order and
    // mentions in text order, and each mention goes to at most one link. Links with no position
    // (npos) are skipped.
    const std::vector<CodeMention> mentions = codeMentions(text);
    std::vector<bool> taken(mentions.size(), false);
    const auto give = [&](bool after) {
        for (std::size_t l = 0; l < placed.size(); ++l) {
            const PlacedLink& link = placed[l];
            if (link.begin == std::string::npos || !links[l].code.empty())
                continue;
            for (std::size_t m = 0; m < mentions.size(); ++m) {
                const CodeMention& mention = mentions[m];
                // Too many bytes apart to be near in characters: not counted.
                const std::size_t bytesApart =
                    after ? mention.begin - link.end : link.begin - mention.end;
                // A UTF-8 character takes at most 4 bytes, so a gap over 4 × 20 = 80 bytes cannot
                // be within the character limits, and the character count is skipped.
                if ((after ? mention.begin < link.end : mention.end > link.begin) ||
                    bytesApart > 4 * std::max(codeAfterLink, codeBeforeLink))
                    continue;
                const bool near =
                    after ? mention.begin >= link.end &&
                                charsBetween(text, link.end, mention.begin) <= codeAfterLink
                          : mention.end <= link.begin &&
                                charsBetween(text, mention.end, link.begin) <= codeBeforeLink;
                if (!taken[m] && near) {
                    taken[m] = true;
                    links[l].code = mention.code;
                    break;
                }
            }
        }
    };
    give(true);
    give(false);
}

ChannelMessage readMessage(const HtmlDocument& page, HtmlDocument::Node message) {
    ChannelMessage read{.id = HtmlDocument::attribute(message, "data-post"),
                        .time =
                            HtmlDocument::attribute(page.first(timeXPath, message), "datetime")};
    std::string raw;
    const HtmlDocument::Node body = page.first(textXPath, message);
    if (body)
        appendText(body, raw);
    const std::vector<std::string> lines = foldedLines(raw);
    // The title is the first non-empty folded line.
    if (!lines.empty())
        read.title = lines.front();
    // Lines are joined by single spaces. Appending stops once the text reaches maxMessageBytes,
    // and the cut below trims any excess.
    for (const std::string& line : lines) {
        if (!read.text.empty())
            read.text += ' ';
        read.text += line;
        if (read.text.size() >= maxMessageBytes)
            break;
    }
    // The cut steps back over continuation bytes so no UTF-8 character is split. If the byte at
    // maxMessageBytes is a continuation byte, the cut moves back to that character's lead byte and
    // the whole character is dropped.
    if (read.text.size() > maxMessageBytes) { // cut between characters
        std::size_t cut = maxMessageBytes;
        while (cut > 0 && (static_cast<unsigned char>(read.text[cut]) & 0xC0) == 0x80)
            --cut;
        read.text.resize(cut);
    }
    // Links in the text; then hrefs whose address the text does not show (a link with other
    // words on it), placed where their words stand.
    std::vector<PlacedLink> placed;
    std::unordered_set<std::string> addresses;
    // Refused when the link limit is reached or the address is already placed. So each address
    // appears once, and addresses written in the text come before anchor hrefs.
    const auto placedAlready = [&](const std::string& address) {
        return placed.size() >= maxLinksPerMessage || addresses.contains(address);
    };
    // The offsets refer to read.text, the same string giveCodes() measures.
    for (const auto& [begin, end] : plainAddresses(read.text))
        if (std::string address = read.text.substr(begin, end - begin); !placedAlready(address)) {
            addresses.insert(address);
            placed.push_back({begin, end, std::move(address)});
        }
    for (const HtmlDocument::Node link :
         body ? page.select(".//a[@href]", body) : std::vector<HtmlDocument::Node>()) {
        if (placed.size() >= maxLinksPerMessage)
            break;
        const std::string href = HtmlDocument::attribute(link, "href");
        if (placedAlready(href) || !(href.starts_with("http://") || href.starts_with("https://")))
            continue;
        const std::string words = HtmlDocument::text(link);
        // An href is placed at the first occurrence of its anchor words in the flattened text.
        // When the words are empty or not found, begin and end are npos and the link gets no code.
        const std::size_t at = words.empty() ? std::string::npos : read.text.find(words);
        addresses.insert(href);
        placed.push_back({at, at == std::string::npos ? at : at + words.size(), href});
    }
    // read.links and `placed` share indices, which giveCodes() relies on.
    for (const PlacedLink& link : placed)
        read.links.push_back({link.address, {}});
    giveCodes(read.text, placed, read.links);
    return read;
}

} // namespace

std::string channelPageAddress(std::string_view host, std::string_view channel,
                               std::string_view keyword, const std::optional<std::string>& before) {
    std::string address;
    if (host.find("://") == std::string_view::npos)
        address = host == "t.me" ? "https://" : "http://";
    address.append(host).append("/s/").append(channel).append("?q=").append(
        percentEncodeQueryValue(keyword));
    if (before)
        address.append("&before=").append(percentEncodeQueryValue(*before));
    return address;
}

ChannelPage readChannelPage(std::string_view body, std::string_view finalAddress) {
    ChannelPage read;
    // A channel without a preview is moved off "/s/" to its own page.
    if (!finalAddress.empty() && !pathOf(finalAddress).starts_with("/s/"))
        return read;
    const HtmlDocument page(body);
    read.previewPage = page.first(channelXPath) != nullptr;
    for (const HtmlDocument::Node message : page.select(messagesXPath))
        read.messages.push_back(readMessage(page, message));
    read.previewPage = read.previewPage || !read.messages.empty();
    // olderBefore is set only when the page had messages and the anchor's value is non-empty, so
    // paging stops at an empty page.
    if (const HtmlDocument::Node more = page.first(moreXPath); more && !read.messages.empty()) {
        const std::string before = HtmlDocument::attribute(more, "data-before");
        if (!before.empty())
            read.olderBefore = before;
    }
    return read;
}

std::vector<std::string> channelNamesOf(std::string_view text) {
    std::vector<std::string> names;
    std::size_t begin = 0;
    // One name per line. Spaces, tabs and '\r' are trimmed and a leading '@' is dropped; invalid
    // names and repeats are skipped, and first-seen order is kept. " @news_feed \r" gives
    // "news_feed".
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        std::string line(text.substr(begin, end - begin));
        begin = end + 1;
        line.erase(0, line.find_first_not_of(" \t\r"));
        // On an all-blank line both erases leave the line empty, which isChannelName() rejects.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.starts_with('@')) // written as people mention channels
            line.erase(0, 1);
        if (isChannelName(line) && std::find(names.begin(), names.end(), line) == names.end())
            names.push_back(line);
    }
    return names;
}

// 3 to 64 ASCII letters, digits or underscores; no other rule, such as a leading letter, is
// checked.
bool isChannelName(std::string_view name) {
    if (name.size() < 3 || name.size() > 64)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

} // namespace shareseek
