#include "checks/share_checkers.h"
#include "text/utf8.h"

#include "support/verdict_printing.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

// Where each service's answer puts the share's name (@NAME), its list (@LIST), its count
// (@COUNT) and, in each entry, a file's name and size (@SIZE).
struct Form {
    const char* link;
    int step;
    const char* answer;
    const char* entry;    // empty: the service lists no files (its @SIZE is the share's)
    bool named = true;    // the share has a name of its own
    bool counted = false; // the service counts the share's files
};

const Form forms[] = {
    {"https://pan.baidu.com/s/1AbCdEf", 0, R"({"errno":0,"title":@NAME,"list":@LIST})",
     R"({"server_filename":@NAME,"size":@SIZE,"isdir":0})"},
    {"https://pan.quark.cn/s/3f9a1c2b7d4e", 1,
     R"({"code":0,"data":{"share":{"title":@NAME},"list":@LIST,"metadata":{"_total":@COUNT}}})",
     R"({"file_name":@NAME,"size":@SIZE,"dir":false})", true, true},
    {"https://www.alipan.com/s/hN7sK2mQpLx", 0,
     R"({"share_name":@NAME,"file_count":@COUNT,"file_infos":@LIST})",
     R"({"file_name":@NAME,"type":"file"})", true, true},
    {"https://115.com/s/sw3abcd1234", 0,
     R"({"state":true,"data":{"shareinfo":{"share_title":@NAME},"count":@COUNT,"list":@LIST}})",
     R"({"n":@NAME,"s":@SIZE,"fid":"1"})", true, true},
    {"https://www.123pan.com/s/abcd-EfGh", 1, R"({"code":0,"data":{"InfoList":@LIST}})",
     R"({"FileName":@NAME,"Size":@SIZE,"Type":0})", false},
    {"https://cloud.189.cn/t/ZbQvAfU7Bz2i", 0,
     R"({"res_code":0,"shareId":1,"fileName":@NAME,"isFolder":false,"fileSize":@SIZE})", ""},
};

std::string filled(std::string text, std::string_view mark, const std::string& value) {
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

struct Hostile {
    std::string name = R"("n")";
    std::string size = "1";
    std::string count = "2";
    std::size_t entries = 2; // of `entry`
    std::size_t zeros = 0;   // entries that are no object, after them
    std::string list;        // instead of the entries when set
};

std::string answerOf(const Form& form, const Hostile& h) {
    std::string list = h.list;
    if (list.empty()) {
        list.push_back('['); // assigned "[", g++ 12 warns wrongly at -O3
        const std::string entry = filled(filled(form.entry, "@NAME", h.name), "@SIZE", h.size);
        for (std::size_t i = 0; i < h.entries; ++i)
            list.append(i ? "," : "").append(entry);
        list.reserve(list.size() + 2 * h.zeros + 1);
        for (std::size_t i = 0; i < h.zeros; ++i)
            list.append(",0");
        list.append("]");
    }
    std::string answer = filled(form.answer, "@LIST", list);
    answer = filled(filled(answer, "@COUNT", h.count), "@SIZE", h.size);
    return filled(answer, "@NAME", h.name);
}

void expectBounded(const ShareDetails& d) {
    EXPECT_LE(d.files.size(), maxListedFiles);
    EXPECT_LE(d.name.size(), maxDetailNameBytes);
    EXPECT_TRUE(utf8::wellFormed(d.name));
    for (const SharedFile& f : d.files) {
        EXPECT_LE(f.name.size(), maxDetailNameBytes);
        EXPECT_TRUE(utf8::wellFormed(f.name));
        EXPECT_TRUE(!f.size || (*f.size >= 0 && *f.size <= maxShareBytes)) << f.size.value_or(0);
    }
    for (const auto& number : {d.size, d.fileCount})
        EXPECT_TRUE(!number || (*number >= 0 && *number <= maxShareBytes)) << number.value_or(0);
}

ShareDetails detailsOf(const Form& form, const Hostile& h) {
    const CheckStep read = readCheckAnswer(*recogniseShareLink(form.link), form.step,
                                           {.httpStatus = 200, .body = answerOf(form, h)});
    if (!read.verdict) {
        ADD_FAILURE() << "no verdict";
        return {};
    }
    return read.verdict->details;
}

// A million entries: 50 files kept, read no further; the service's own count kept.
TEST(HostileDetails, AMillionFilesKeepFiftyAndTheServicesCount) {
    for (const Form& form : forms) {
        SCOPED_TRACE(form.link);
        const ShareDetails d =
            detailsOf(form, {.count = "1000000", .entries = 60, .zeros = 1000000 - 60});
        expectBounded(d);
        if (*form.entry == 0)
            continue;
        EXPECT_EQ(d.files.size(), maxListedFiles);
        EXPECT_FALSE(d.size.has_value()) << "no total of a list not whole";
        EXPECT_EQ(d.fileCount, form.counted ? std::optional<std::int64_t>(1000000) : std::nullopt);
    }
}

// A whole page longer than the files kept: the first 50 kept, yet the count and size of all.
TEST(HostileDetails, AWholePageCountsMoreThanItKeeps) {
    const Form& pan123 = forms[4];
    const ShareDetails d = detailsOf(pan123, {.size = "\"3\"", .entries = 80});
    EXPECT_EQ(d.files.size(), maxListedFiles);
    EXPECT_EQ(d.fileCount, 80);
    EXPECT_EQ(d.size, 240);
}

// A name of a megabyte after a control character: cut on a character's boundary, made fit to
// show.
TEST(HostileDetails, AHugeNameIsCutValid) {
    std::string huge = "\"\\u0007";
    for (int i = 0; i < (1 << 20) / 3; ++i)
        huge += "字";
    huge += "\"";
    for (const Form& form : forms) {
        SCOPED_TRACE(form.link);
        const ShareDetails d = detailsOf(form, {.name = huge});
        expectBounded(d);
        ASSERT_FALSE(!form.named && d.files.empty());
        const std::string shown = form.named ? d.name : d.files[0].name;
        EXPECT_EQ(shown.substr(0, 7), " 字字") << "the bell a space";
        EXPECT_GT(shown.size(), maxDetailNameBytes - 3);
    }
}

// Sizes and counts that are negative, beyond any disk, fractions, of another kind: not said.
TEST(HostileDetails, ImpossibleSizesAreNotSaid) {
    for (const char* size : {"-1", "4611686018427387904", "1e300", "18446744073709551615", "\"-5\"",
                             "\"99999999999999999999\"", "true", "null", "{}", "1.5"}) {
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(form.link) + " " + size);
            const ShareDetails d = detailsOf(form, {.size = size, .count = size});
            expectBounded(d);
            EXPECT_FALSE(d.size.has_value());
            for (const SharedFile& f : d.files)
                EXPECT_FALSE(f.size.has_value());
        }
    }
}

// Lists, names and counts of the wrong kind: nothing of them said, never a crash.
TEST(HostileDetails, WrongTypesGiveNothing) {
    for (const char* list : {R"({"a":1})", R"("files")", "5", "[[1,2],null,\"x\"]"}) {
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(form.link) + " " + list);
            const CheckStep read = readCheckAnswer(
                *recogniseShareLink(form.link), form.step,
                {.httpStatus = 200,
                 .body = answerOf(form, {.name = "[\"n\"]", .count = "\"many\"", .list = list})});
            ASSERT_TRUE(read.verdict.has_value());
            const ShareDetails& d = read.verdict->details;
            EXPECT_TRUE(d.files.empty());
            EXPECT_EQ(d.name, "");
            EXPECT_FALSE(d.fileCount.has_value());
        }
    }
}

} // namespace
} // namespace shareseek
