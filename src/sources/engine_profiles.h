#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Web search engines described as data: how to ask one for a share host's pages and how to
// read its answer, so that a changed page layout is a one-line change here. The engine the
// program has always asked ("baidu") keeps its own fixed request and reading elsewhere; its
// profile describes today's layout of its pages.
namespace shareseek {

enum class Paging {
    offsetFromZero, // the first hit's offset: 0, 50, 100, ...
    offsetFromOne,  // the first hit's number: 1, 31, 61, ...
    pageFromOne,    // the page's number: 1, 2, 3, ...
};

// How a hit's link leads to its target, when no attribute names the target.
enum class TargetInLink {
    none,
    bingBase64, // "...&u=a1<base64url of the target>&..."
};

struct EngineProfile {
    std::string_view name;      // for the command line and the settings: "bing"
    std::u8string_view caption; // for the window: "必应"
    std::string_view host;      // where it is asked by default
    // "https://<host><path>?<queryKey>=site:<share host> <keyword>&<pageKey>=<n><extra>"
    std::string_view path, queryKey, pageKey;
    Paging paging;
    std::string_view extra;
    int pageSize = 10;
    int pageCap = 10;
    std::string_view headers; // "\r\n"-separated lines sent with every request

    // Reading: XPath over the page. `hits` selects each hit; the others are relative to it.
    std::string_view hits;
    std::string_view titleLink; // the link whose text is the title and whose href the address
    std::string_view target;    // an attribute naming the real target, where the engine has one
    TargetInLink targetInLink = TargetInLink::none;
    std::string_view snippet;
    std::string_view nextPage; // over the whole page: a next-page link

    // What its verification answer looks like: moved to one of these hosts or paths, a title
    // or a text holding one of these words, or a node `verificationNodes` selects.
    std::span<const std::string_view> verificationHosts, verificationPaths, verificationTitles,
        verificationTexts;
    std::string_view verificationNodes;
    // An answer with an empty body is its refusal too...
    bool emptyMeansRefused = false;
    // ...unless it set a cookie: a first visit's answer, that sets the cookie its results
    // need. The page is then asked again, once, with the cookie.
    bool cookieOnFirstVisit = false;
};

// Every profile, in the default order of falling back.
std::span<const EngineProfile> engineProfiles();
const EngineProfile* engineNamed(std::string_view name);

} // namespace shareseek
