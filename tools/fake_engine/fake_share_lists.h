#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a fake share holds, and its list written in each service's own form: the first page
// of the level asked, sizes as numbers or as text, sizes left out, folders nested.
namespace shareseek::fake {

struct FakeFile {
    std::string name;
    std::optional<std::int64_t> size; // none: the service leaves it out
    bool sizeAsText = false;          // "1024" where a number is expected
    bool folder = false;
    std::vector<FakeFile> files; // a folder's
};

struct FakeShareContent {
    std::string title;
    std::vector<FakeFile> files; // the top level
    std::int64_t sharedAt = 0;   // seconds since the epoch
    std::optional<std::int64_t> expiresAt;
};

// What a live share with this id holds until a test says otherwise: a mix of folders, files
// and names that are hard to show (emoji, Hangul, control characters, markup, words of a
// share gone); one id in eight a single file, one in eight three hundred files.
FakeShareContent defaultFakeContent(std::string_view id);

// The bytes of every file it holds, folders through.
std::int64_t fakeTotalSize(const std::vector<FakeFile>& files);

// Each service's answer to a live share as the whole JSON body.
std::string baiduListAnswer(const FakeShareContent& content);
std::string quarkDetailAnswer(const FakeShareContent& content);
std::string aliyunShareAnswer(const FakeShareContent& content, bool withCode);
std::string tianyiShareAnswer(const FakeShareContent& content, bool withCode);
std::string pan115SnapAnswer(const FakeShareContent& content);
std::string pan123ListAnswer(const FakeShareContent& content);

} // namespace shareseek::fake
