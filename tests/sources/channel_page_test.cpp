/*
 * Checks readChannelPage against hand-built and fake channel preview pages: each message's id,
 * time, title, and its links with their codes; the older-page key; what counts as a preview page;
 * and the bounds on a message holding thousands of links. messagePage wraps any text into a single
 * message with id c/7 and a fixed time, so each case changes only the message text.
 * channelPageAddress and isChannelName are checked on fixed inputs.
 */
#include "sources/channel_page.h"

#include "fake_engine/fake_channels.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

// The text goes in unescaped as the inner markup of the message text block, so cases can carry
// their own tags and character references.
std::string messagePage(const std::string& text) {
    return "<html><body><section class=\"tgme_channel_history\"><div "
           "class=\"tgme_widget_message_wrap\"><div class=\"tgme_widget_message\" "
           "data-post=\"c/7\"><div class=\"tgme_widget_message_text\">" +
           text +
           "</div><time datetime=\"2026-12-01T10:00:00+00:00\">10:00</time></div></div>"
           "</section></body></html>";
}

// A message with no text (a picture alone) has no link, whatever links the page holds elsewhere.
TEST(ChannelPage, AMessageWithoutTextHasNoLink) {
    // The only links here sit in the channel header and on the photo's wrapper, outside any
    // message text block, so an empty result shows that links are taken from the text block alone.
    const std::string page =
        "<html><body><div class=\"tgme_channel_info\"><a href=\"https://pan.quark.cn/s/hdr1\">"
        "频道</a></div><section><div class=\"tgme_widget_message\" data-post=\"c/8\">"
        "<a class=\"tgme_widget_message_photo_wrap\" href=\"https://t.me/c/8\"></a>"
        "</div></section></body></html>";
    const ChannelPage read = readChannelPage(page, "https://t.me/s/c?q=x");
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_TRUE(read.messages[0].links.empty());
}

// Each message's first line as its title, and every link in it with the code beside it: links
// as <a href> and as plain text, several in one message, markup and references in the text.
TEST(ChannelPage, ReadsEveryLinkOfAMessageWithTheCodeBesideIt) {
    // Each case gives the message text, the title expected from its first non-empty line after
    // tags are stripped and references decoded, and the links in reading order with their codes;
    // an empty code means none was found beside that link.
    const struct {
        const char* name;
        std::string text;
        std::string title;
        std::vector<MessageLink> links;
    } cases[] = {
        {"a plain-text link and its code",
         "<b>流浪地球</b> 4K<br>https://pan.quark.cn/s/ab12cd 提取码：x9y8",
         "流浪地球 4K",
         {{"https://pan.quark.cn/s/ab12cd", "x9y8"}}},
        {"two links, each with its own code",
         "合集<br/>甲 https://pan.quark.cn/s/aaa111 提取码：1111<br/>乙 "
         "https://www.alipan.com/s/bbb222 密码: 2222",
         "合集",
         {{"https://pan.quark.cn/s/aaa111", "1111"}, {"https://www.alipan.com/s/bbb222", "2222"}}},
        {"a link with other words on it, its code beside the words",
         "资源 &amp; 更多 &lt;新&gt;<br><a href=\"https://pan.baidu.com/s/1xyz\">点这里</a> "
         "提取码：abcd",
         "资源 & 更多 <新>",
         {{"https://pan.baidu.com/s/1xyz", "abcd"}}},
        {"a link showing its own address is one link",
         "t <a href=\"https://cloud.189.cn/t/Zq7\">https://cloud.189.cn/t/Zq7</a>（访问码：k2m3）",
         "t https://cloud.189.cn/t/Zq7（访问码：k2m3）",
         {{"https://cloud.189.cn/t/Zq7", "k2m3"}}},
        {"spaces folded, empty lines left out",
         "<br>   片名 \t  A   <br><br>https://pan.quark.cn/s/q1",
         "片名 A",
         {{"https://pan.quark.cn/s/q1", ""}}},
        {"the same link twice is one link",
         "再发 https://pan.quark.cn/s/q2 提取码：ab12<br>https://pan.quark.cn/s/q2",
         "再发 https://pan.quark.cn/s/q2 提取码：ab12",
         {{"https://pan.quark.cn/s/q2", "ab12"}}},
        {"no link at all", "只是文字", "只是文字", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelPage page = readChannelPage(messagePage(c.text), "https://t.me/s/c?q=x");
        ASSERT_TRUE(page.previewPage);
        ASSERT_EQ(page.messages.size(), 1u);
        const ChannelMessage& message = page.messages[0];
        EXPECT_EQ(message.id, "c/7");
        EXPECT_EQ(message.time, "2026-12-01T10:00:00+00:00");
        EXPECT_EQ(message.title, c.title);
        // The sizes are asserted first so the loop never indexes past the shorter list, and links
        // are compared position by position, so order counts.
        ASSERT_EQ(message.links.size(), c.links.size());
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            EXPECT_EQ(message.links[i].address, c.links[i].address);
            EXPECT_EQ(message.links[i].code, c.links[i].code);
        }
    }
}

// The older page by "before=", the end, and pages that are no preview page.
TEST(ChannelPage, OlderPagesTheEndAndNoPreview) {
    // The first message's id ends in 3 and the older-page key is "3", while the next message's
    // title uses 4, so the key is the number of the lowest-numbered message on the page.
    const ChannelPage newest =
        readChannelPage(fake::renderChannelPage("films", 2, 4), "https://t.me/s/films?q=x");
    EXPECT_TRUE(newest.previewPage);
    ASSERT_EQ(newest.messages.size(), 2u);
    EXPECT_EQ(newest.messages[0].id, "films/3");
    EXPECT_EQ(newest.olderBefore, "3");
    EXPECT_EQ(newest.messages[1].title, fake::fakeMessageTitle("films", 4));

    // This rendering still holds two messages but has no older-page key, the end of paging; the
    // next one has no messages yet still counts as a preview page, so empty means nothing found
    // rather than a wrong page.
    const ChannelPage oldest = readChannelPage(fake::renderChannelPage("films", 0, 2), "");
    EXPECT_EQ(oldest.messages.size(), 2u);
    EXPECT_FALSE(oldest.olderBefore.has_value());

    const ChannelPage empty = readChannelPage(fake::renderChannelPage("films", 0, 0), "");
    EXPECT_TRUE(empty.previewPage);
    EXPECT_TRUE(empty.messages.empty());

    // A page with an outer page block but no message history, and a page of unrelated markup, are
    // both read as not being preview pages.
    const ChannelPage moved =
        readChannelPage("<html><div class=\"tgme_page\"></div></html>", "https://t.me/nosuch");
    EXPECT_FALSE(moved.previewPage);
    EXPECT_FALSE(readChannelPage("<html>portal</html>", "").previewPage);
}

TEST(ChannelPage, AddressesAndNames) {
    // The keyword is percent-encoded byte by byte as UTF-8, with a space as %20; the second call
    // shows a host with a port reached over http and a fourth argument appended as before=.
    EXPECT_EQ(channelPageAddress("t.me", "yunpanx", "流浪 地球"),
              "https://t.me/s/yunpanx?q=%E6%B5%81%E6%B5%AA%20%E5%9C%B0%E7%90%83");
    EXPECT_EQ(channelPageAddress("127.0.0.1:9", "abc", "x", "120"),
              "http://127.0.0.1:9/s/abc?q=x&before=120");
    for (const char* name : {"yunpanx", "Quark_Movies", "abc"})
        EXPECT_TRUE(isChannelName(name)) << name;
    // Rejected here are empty, only two characters, a slash, a space, dots with a slash, and
    // non-ASCII letters; underscores and capitals are accepted.
    for (const char* name : {"", "ab", "a/b", "a b", "../x", "频道"})
        EXPECT_FALSE(isChannelName(name)) << name;
}

} // namespace
} // namespace shareseek

namespace shareseek {
namespace {

// A hostile message of 8,000 links, each with its code: the first links are read with their
// codes, no more than the bound, and the text is cut between characters at its bound.
TEST(ChannelPage, AHostileMessageIsBounded) {
    // Link i gets address h(100000+i) and code c(1000+i) while i stays under 9000, so index 99 has
    // code c1099, and each code sits beside its own link.
    std::string text;
    for (int i = 0; i < 8000; ++i)
        text += "资源 https://pan.quark.cn/s/h" + std::to_string(100000 + i) + " 提取码：c" +
                std::to_string(1000 + i % 9000) + "<br>";
    const ChannelPage read = readChannelPage(messagePage(text), "https://t.me/s/c?q=x");
    ASSERT_EQ(read.messages.size(), 1u);
    const ChannelMessage& message = read.messages[0];
    // Exactly the bound is kept, and reading index 99 shows the bound is at least 100 and that the
    // first links are kept in order.
    ASSERT_EQ(message.links.size(), maxLinksPerMessage);
    EXPECT_EQ(message.links[0].address, "https://pan.quark.cn/s/h100000");
    EXPECT_EQ(message.links[0].code, "c1000");
    EXPECT_EQ(message.links[99].code, "c1099");
    EXPECT_LE(message.text.size(), maxMessageBytes);
    // The mask keeps the top two bits, and 10 there marks a UTF-8 continuation byte, so the cut
    // text must not end on one.
    EXPECT_NE(static_cast<unsigned char>(message.text.back()) & 0xC0, 0x80) << "a whole character";
}

} // namespace
} // namespace shareseek
