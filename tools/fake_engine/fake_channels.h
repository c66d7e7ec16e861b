#pragma once

#include "fake_engine/loopback_server.h"

#include <atomic>
#include <string>

// Public channels' preview pages on loopback, in their layout (our own bytes): every channel
// has `pages` pages of `messagesPerPage` messages, newest page first, older ones by "before=";
// each message holds three share links (one as a link showing its address with its code beside
// it, one as plain text, one as a link with other words on it, its code in its address). A
// channel named "nosuch" does not exist: it is moved to the channel's own page. It answers its
// own search (q=) as the preview page does: "电影" or "合集" finds every message, another word
// none, and a page asked without a search shows notices between the messages.
// A host may answer only under one of its names (the Host line).
namespace shareseek::fake {

struct ChannelShape {
    int pages = 2;
    int messagesPerPage = 2;
    // Set: only a request whose Host line names it gets channel pages; any other gets a
    // parked domain's page, as a host name on hold answers.
    std::string onlyUnder;
};

// Message `number` (from 1, counting from the oldest) of `channel`: its three links and the
// codes beside them.
std::string fakeMessageLink(const std::string& channel, int number, int which);
std::string fakeMessageCode(const std::string& channel, int number, int which);
std::string fakeMessageTitle(const std::string& channel, int number);

// The page of messages with ids in (firstId, lastId], announcing an older page when firstId > 0;
// `unsearched`: the channel's page without a search, a notice after each message.
std::string renderChannelPage(const std::string& channel, int firstId, int lastId,
                              bool unsearched = false);

class FakeChannels {
public:
    explicit FakeChannels(ChannelShape shape = {});
    std::string host() const { return server_.hostAndPort(); }
    int port() const { return server_.port(); }
    int requests() const { return requests_.load(); }

private:
    ChannelShape shape_;
    std::atomic<int> requests_{0};
    LoopbackServer server_;
};

} // namespace shareseek::fake
