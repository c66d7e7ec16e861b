/*
 * Checks the share-details helpers against fixed cases: size words and size parsing, file kinds,
 * names and sizes made fit to show, and the JSON form of a share's details. It also checks that a
 * verdict store written in the earlier table layout opens upgraded. Table-driven cases stream
 * their input into the failure message, so a failing case names itself.
 */
#include "checks/details_json.h"
#include "checks/share_details.h"
#include "checks/verdict_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <unistd.h>

namespace shareseek {
namespace {

namespace fs = std::filesystem;

// Under 1024 the count stays in bytes. Above that the largest binary unit is used, with one
// decimal below 10 and none from 10 up. So 10239 B, about 9.999 KB, reads "10 KB", and 1288490189
// B reads "1.2 GB".
TEST(ShareDetails, SizesAreWrittenInBinaryUnits) {
    const struct {
        std::int64_t bytes;
        const char* words;
    } cases[] = {
        {0, "0 B"},
        {532, "532 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1288490189, "1.2 GB"},
        {15 * 1024 * 1024, "15 MB"},
        {10239, "10 KB"},
        {std::int64_t{2} << 40, "2.0 TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeWords(c.bytes), c.words) << c.bytes;
}

// Units are binary and case-blind, with or without a space or an "i", so "1.5 GB" is 1.5 × 2^30 =
// 3 << 29. No digits, a sign, an unknown or trailing unit, or 99999999 × 2^50 (beyond int64) each
// give no value.
TEST(ShareDetails, SizesAreReadAsPeopleWriteThem) {
    const struct {
        const char* text;
        std::optional<std::int64_t> bytes;
    } cases[] = {
        {"2048", 2048},
        {"1G", std::int64_t{1} << 30},
        {"1.5 GB", std::int64_t{3} << 29},
        {"500m", 500LL << 20},
        {"2GiB", std::int64_t{2} << 30},
        {"10kb", 10240},
        {"", std::nullopt},
        {"G", std::nullopt},
        {"-1G", std::nullopt},
        {"1X", std::nullopt},
        {"1 GBB", std::nullopt},
        {"99999999P", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseSize(c.text), c.bytes) << '"' << c.text << '"';
}

// Only the last extension counts, whatever its case, so "pack.part1.rar" is an archive. A name
// without an extension, or ending in a bare dot, is other.
TEST(ShareDetails, KindsComeFromExtensions) {
    const struct {
        const char* name;
        FileKind kind;
    } cases[] = {
        {"电影.MKV", FileKind::video},         {"book.epub", FileKind::document},
        {"pack.part1.rar", FileKind::archive}, {"song.flac", FileKind::music},
        {"photo.JPeG", FileKind::image},       {"README", FileKind::other},
        {"trailing.", FileKind::other},        {"setup.exe", FileKind::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileKindOf(c.name), c.kind) << c.name;
    for (const char* name : {"video", "document", "archive", "music", "image", "other"})
        EXPECT_EQ(fileKindName(*fileKindNamed(name)), name);
    EXPECT_FALSE(fileKindNamed("videos"));

    // With only folders listed, the share's own name decides. Once files are listed only their
    // extensions count, so the ".zip" share name no longer makes it an archive.
    ShareDetails folderOnly{.name = "合集.zip", .files = {{.name = "第一季", .folder = true}}};
    EXPECT_TRUE(holdsKind(folderOnly, FileKind::archive)) << "no file listed: the share's name";
    ShareDetails mixed{
        .name = "合集.zip",
        .files = {{.name = "a.mp4"}, {.name = "b.pdf"}, {.name = "d", .folder = true}}};
    EXPECT_TRUE(holdsKind(mixed, FileKind::video));
    EXPECT_TRUE(holdsKind(mixed, FileKind::document));
    EXPECT_FALSE(holdsKind(mixed, FileKind::archive)) << "files listed: their kinds count";
}

TEST(ShareDetails, NamesAreMadeFitToShow) {
    // Tabs, newlines and other control bytes become spaces. Each invalid UTF-8 byte becomes
    // U+FFFD, EF BF BD.
    EXPECT_EQ(detailName("a\tb\nc\x01"
                         "d"),
              "a b c d");
    EXPECT_EQ(detailName("bad\xFF\xFE"), "bad\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(detailName("😀 한국어 <b>x</b>"), "😀 한국어 <b>x</b>") << "markup is text";
    // Names are cut to maxDetailNameBytes. 400 copies of a three-byte character are cut back to
    // whole characters, hence a size divisible by 3.
    const std::string longName(2000, 'a');
    EXPECT_EQ(detailName(longName).size(), maxDetailNameBytes);
    std::string wide;
    for (int i = 0; i < 400; ++i)
        wide += "文";
    const std::string cut = detailName(wide);
    EXPECT_LE(cut.size(), maxDetailNameBytes);
    EXPECT_EQ(cut.size() % 3, 0u) << "cut on a character's boundary";
    EXPECT_EQ(detailSize(-1), std::nullopt);
    EXPECT_EQ(detailSize(maxShareBytes + 1), std::nullopt);
    EXPECT_EQ(detailSize(0), 0);
}

TEST(ShareDetails, JsonKeepsWhatWasSaidAndNoMore) {
    const ShareDetails details{
        .name = "合集",
        .size = 1234,
        .fileCount = 3,
        .files = {{.name = "a.mp4", .size = 1000}, {.name = "文件夹", .folder = true}},
        .sharedAt = 1700000000};
    // Keys come out sorted and a folder's entry has no size key, so the text is compared byte for
    // byte and then read back to an equal value.
    const std::string text = detailsJson(details);
    EXPECT_EQ(text,
              R"({"file_count":3,"files":[{"dir":false,"name":"a.mp4","size":1000},)"
              R"({"dir":true,"name":"文件夹"}],"name":"合集","shared_at":1700000000,"size":1234})");
    EXPECT_EQ(detailsFromJson(text), details);
    EXPECT_TRUE(detailsFromJson("").empty());
    EXPECT_TRUE(detailsFromJson("[1,2]").empty());
    // Each field of the wrong type or range is dropped alone. The bare number in files is skipped,
    // while the object with no usable field survives as one default entry.
    const ShareDetails hostile = detailsFromJson(
        R"({"size":-5,"file_count":"3","files":[1,{"name":7,"size":1e300,"dir":"yes"}]})");
    EXPECT_EQ(hostile, (ShareDetails{.files = {{}}}));
}

TEST(ShareDetails, AStoreOfTheEarlierVersionIsUpgradedAndKeepsItsVerdicts) {
    std::string name = (fs::temp_directory_path() / "shareseek-details-XXXXXX").native();
    ASSERT_TRUE(::mkdtemp(name.data()));
    const fs::path file = fs::path(name) / "verdicts.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The file is written by hand in the earlier layout: the store's application id, a verdicts
    // table with no details column, and one row for old001. That row has verdict 0 and a holding
    // time far beyond the clock's 100.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA application_id=1397970500; CREATE TABLE verdicts (kind TEXT NOT "
                           "NULL, id TEXT NOT NULL, code TEXT NOT NULL, verdict INTEGER NOT NULL, "
                           "reason TEXT NOT NULL, checked INTEGER NOT NULL, holds_until INTEGER "
                           "NOT NULL, PRIMARY KEY (kind, id, code)); INSERT INTO verdicts VALUES "
                           "('quark', 'old001', '', 0, '', 10, 99999999999)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ShareLink share = *recogniseShareLink("https://pan.quark.cn/s/old001");
    ShareLink other = *recogniseShareLink("https://pan.quark.cn/s/new001");
    const CheckVerdict withDetails{Verdict::alive, "", {.name = "合集", .fileCount = 2}};
    {
        // Opening must upgrade rather than set the file aside, and keep the old row readable as
        // alive. It must also take a verdict with details, which the reopened store returns whole.
        VerdictStore store(file, [] { return std::int64_t{100}; });
        ASSERT_TRUE(store.isOpen());
        EXPECT_FALSE(store.setAside());
        EXPECT_EQ(store.holding(share), (CheckVerdict{Verdict::alive, ""}));
        EXPECT_TRUE(store.remember(other, withDetails));
    }
    VerdictStore again(file, [] { return std::int64_t{100}; });
    EXPECT_EQ(again.holding(other), withDetails);
    fs::remove_all(name);
}

} // namespace
} // namespace shareseek
