/*
 * Checks which ShareDetails readCheckAnswer draws from successful answers: name, total size, file
 * count, listed files, and shared and expiry times. A table of answers gives the exact details
 * each must produce. Each row names the step its answer belongs to, since quark and 123 list files
 * only on their second request. A reading with no verdict comes back as details named "(no
 * verdict)", which no row expects, so it fails visibly.
 */
#include "checks/share_checkers.h"

#include "support/verdict_printing.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

const char* const baidu = "https://pan.baidu.com/s/1AbCdEf";
const char* const aliyun = "https://www.alipan.com/s/hN7sK2mQpLx";
const char* const quark = "https://pan.quark.cn/s/3f9a1c2b7d4e";
const char* const tianyi = "https://cloud.189.cn/t/ZbQvAfU7Bz2i";
const char* const pan123 = "https://www.123pan.com/s/abcd-EfGh";
const char* const pan115 = "https://115.com/s/sw3abcd1234";

// Reached from both expiry forms below. A zoneless "… 08:00:00" is read as Beijing time, eight
// hours ahead of UTC, and lands on this second. 1893456000000 read as milliseconds divides by 1000
// to this value.
constexpr std::int64_t at2030 = 1893456000; // 2030-01-01T00:00:00Z

// What an answer to the request of `step` says a share holds.
ShareDetails detailsOf(const char* link, int step, std::string body) {
    // Always status 200, so only the body decides what is read.
    const CheckStep read = readCheckAnswer(*recogniseShareLink(link), step,
                                           {.httpStatus = 200, .body = std::move(body)});
    if (!read.verdict)
        return {.name = "(no verdict)"};
    return read.verdict->details;
}

// A size left as nullopt means the answer gave no usable size for the file.
SharedFile file(const char* name, std::optional<std::int64_t> size = std::nullopt) {
    return {.name = name, .size = size};
}
// Folders carry no size, even when the answer gives one, as quark's and 123's size 0 do.
SharedFile folder(const char* name) {
    return {.name = name, .folder = true};
}

// One answer and everything it must yield. Fields the row leaves out must come back empty.
struct DetailsCase {
    const char* name;
    const char* link;
    int step;
    const char* answer;
    ShareDetails details;
};

// Names the row in gtest's output instead of printing its details.
void PrintTo(const DetailsCase& c, std::ostream* os) {
    *os << c.name;
}

class DetailsReading : public ::testing::TestWithParam<DetailsCase> {};

// Each answer gives what it says and nothing more: no size where one was not given for every
// file, no count where the list was not whole and the service counted nothing, no time where
// the field is missing or of another kind.
TEST_P(DetailsReading, EachAnswerGivesWhatItSaysAndNoMore) {
    const DetailsCase& c = GetParam();
    // The whole ShareDetails is compared, so a field read that the row does not expect fails the
    // test as surely as one missed.
    EXPECT_EQ(detailsOf(c.link, c.step, c.answer), c.details);
}

// Worked totals: baidu's x.zip 5 plus y.zip "7" gives 12. A folder or an unsized file gives no
// total. In the wrong-types row, title 5 and the file named 7 are dropped, so neg.txt names the
// share. The bare "text" entry leaves the list unwhole, so no count is given. Quark's created_at
// 1700000000123 ms becomes 1700000000. 115's count 45 stands beyond its page, and its entry with
// neither fid nor cid is dropped. Tianyi behind a code still gives its name, and its single file
// with size 9.
const DetailsCase detailsCases[] = {
    {"baidu: title, time, a folder so no total",
     baidu,
     0,
     R"({"errno":0,"title":"备份","ctime":1700000000,"list":[
        {"server_filename":"a.mkv","size":1024,"isdir":0},
        {"server_filename":"b","size":"0","isdir":"1"},
        {"server_filename":"c.txt","size":"2048","isdir":"0"}]})",
     {.name = "备份",
      .fileCount = 3,
      .files = {file("a.mkv", 1024), folder("b"), file("c.txt", 2048)},
      .sharedAt = 1700000000}},
    {"baidu: no title, the first file names it; every file sized, a total",
     baidu,
     0,
     R"({"errno":0,"server_ctime":"1700000001","list":[
        {"server_filename":"x.zip","size":5},{"server_filename":"y.zip","size":"7"}]})",
     {.name = "x.zip",
      .size = 12,
      .fileCount = 2,
      .files = {file("x.zip", 5), file("y.zip", 7)},
      .sharedAt = 1700000001}},
    {"baidu: a file without its size, no total",
     baidu,
     0,
     R"({"errno":0,"title":"t","list":[{"server_filename":"x.zip"},
        {"server_filename":"y","size":7}]})",
     {.name = "t", .fileCount = 2, .files = {file("x.zip"), file("y", 7)}}},
    {"baidu: wrong types are not said, an unreadable entry leaves the list unwhole",
     baidu,
     0,
     R"({"errno":0,"title":5,"ctime":"soon","list":[{"server_filename":7,"size":1},
        {"server_filename":"neg.txt","size":-5},{"server_filename":"float.iso","size":1.5e3},
        "text",{"server_filename":"huge","size":99999999999999999999},
        {"server_filename":"text size","size":"12abc"},
        {"server_filename":"beyond any disk","size":4611686018427387904}]})",
     {.name = "neg.txt",
      .files = {file("neg.txt"), file("float.iso"), file("huge"), file("text size"),
                file("beyond any disk")}}},
    {"baidu: asks for a code, holds nothing said", baidu, 0, R"({"errno":-12})", {}},

    {"quark: title, total, time in ms, a folder's size not said",
     quark,
     1,
     R"({"code":0,"data":{"share":{"title":"合集","created_at":1700000000123},"list":[
        {"file_name":"a.mp4","size":100,"dir":false},
        {"file_name":"文件夹","dir":true,"include_items":3,"size":0}],
        "metadata":{"_total":2}}})",
     {.name = "合集",
      .fileCount = 2,
      .files = {file("a.mp4", 100), folder("文件夹")},
      .sharedAt = 1700000000}},
    {"quark: every file sized, a total; the count as text",
     quark,
     1,
     R"({"code":0,"data":{"share":{"title":"t"},"list":[{"file_name":"a","size":"1"},
        {"file_name":"b","size":2}],"metadata":{"_total":"2"}}})",
     {.name = "t", .size = 3, .fileCount = 2, .files = {file("a", 1), file("b", 2)}}},
    {"quark: the count beyond the page is the service's, no total",
     quark,
     1,
     R"({"code":0,"data":{"list":[{"file_name":"a","size":1}],"metadata":{"_total":120}}})",
     {.fileCount = 120, .files = {file("a", 1)}}},
    {"quark: the token asks for a code", quark, 0, R"({"code":41008,"message":"需要提取码"})", {}},

    {"aliyun: name, count, kinds, an expiry; no sizes",
     aliyun,
     0,
     R"({"share_name":"资源","file_count":3,"file_infos":[{"file_name":"a","type":"folder"},
        {"file_name":"b.mkv","type":"file"}],"expiration":"2030-01-01T00:00:00.000Z"})",
     {.name = "资源", .fileCount = 3, .files = {folder("a"), file("b.mkv")}, .expiresAt = at2030}},
    {"aliyun behind a code: its title and count; an empty expiration never comes",
     aliyun,
     0,
     R"({"share_title":"只有标题","file_count":"7","file_infos":[],"has_pwd":true,
        "expiration":""})",
     {.name = "只有标题", .fileCount = 7}},
    {"aliyun: a time without its zone is Beijing's; a list without a count is not counted",
     aliyun,
     0,
     R"({"share_name":"s","file_infos":[{"file_name":"a"}],"expiration":"2030-01-01 08:00:00"})",
     {.name = "s", .files = {file("a")}, .expiresAt = at2030}},

    {"tianyi: a single file with its size",
     tianyi,
     0,
     R"({"res_code":0,"shareId":1,"fileName":"a.zip","isFolder":false,"fileSize":"1536",
        "expireTime":"2030-01-01 08:00:00"})",
     {.name = "a.zip",
      .size = 1536,
      .fileCount = 1,
      .files = {file("a.zip", 1536)},
      .expiresAt = at2030}},
    {"tianyi: a folder, its files not listed; days to expiry are no time",
     tianyi,
     0,
     R"({"res_code":0,"shareId":1,"fileName":"目录","isFolder":true,"fileSize":0,"expireTime":7})",
     {.name = "目录"}},
    {"tianyi: no kind said, only the name; an expiry in ms",
     tianyi,
     0,
     R"({"res_code":0,"shareId":1,"fileName":"x","fileSize":5,"expireTime":1893456000000})",
     {.name = "x", .expiresAt = at2030}},
    {"tianyi behind a code: its name",
     tianyi,
     0,
     R"({"res_code":0,"needAccessCode":1,"fileName":"锁着的.zip","isFolder":0,"fileSize":9})",
     {.name = "锁着的.zip", .size = 9, .fileCount = 1, .files = {file("锁着的.zip", 9)}}},

    {"115: title, size, count and time of the share; a file's fid, a folder's cid",
     pan115,
     0,
     R"({"state":true,"data":{"shareinfo":{"share_state":"1","share_title":"t",
        "file_size":"3072","create_time":"1700000000"},"count":2,"list":[
        {"n":"a.txt","s":1024,"fid":"1","cid":"0"},{"n":"dir","cid":"5"}]}})",
     {.name = "t",
      .size = 3072,
      .fileCount = 2,
      .files = {file("a.txt", 1024), folder("dir")},
      .sharedAt = 1700000000}},
    {"115: the count beyond its page of 20; no size when the share gives none",
     pan115,
     0,
     R"({"state":true,"data":{"shareinfo":{"share_state":1},"count":45,"list":[
        {"n":"a","s":"5","fid":"1"},{"n":"neither fid nor cid","s":5}]}})",
     {.fileCount = 45, .files = {file("a", 5)}}},
    {"115: a whole page, every file sized, sums to a total",
     pan115,
     0,
     R"({"state":true,"data":{"list":[{"n":"a","s":"5","fid":"1"},{"n":"b","s":6,"fid":"2"}]}})",
     {.size = 11, .fileCount = 2, .files = {file("a", 5), file("b", 6)}}},

    {"123: no name; Type 1 a folder, sizes as text",
     pan123,
     1,
     R"({"code":0,"data":{"InfoList":[{"FileName":"a.mkv","Size":10,"Type":0},
        {"FileName":"目录","Size":0,"Type":1},{"FileName":"b.mkv","Size":"20","Type":"0"}]}})",
     {.fileCount = 3, .files = {file("a.mkv", 10), folder("目录"), file("b.mkv", 20)}}},
    {"123: every file sized, a total",
     pan123,
     1,
     R"({"code":0,"data":{"InfoList":[{"FileName":"a","Size":10,"Type":0},
        {"FileName":"b","Size":"20"}]}})",
     {.size = 30, .fileCount = 2, .files = {file("a", 10), file("b", 20)}}},
    {"123: its information holds no files", pan123, 0, R"({"code":0,"data":{"HasPwd":true}})", {}},
};

// Each row becomes one test under the Services prefix.
INSTANTIATE_TEST_SUITE_P(Services, DetailsReading, ::testing::ValuesIn(detailsCases));

} // namespace
} // namespace shareseek
