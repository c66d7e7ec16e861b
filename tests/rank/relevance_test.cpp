#include "rank/folded_text.h"
#include "rank/relevance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shareseek::rank {
namespace {

std::string utf8Of(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(FoldedText, ReadsVariantsOfOneTitleAlike) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"【流浪地球2】", "流浪地球 2"},
        {"《流浪 地球》 ２", "流浪地球 2"}, // full-width digit, space in Chinese
        {"流浪地球2 4K 蓝光 国语中字 全集 完结", "流浪地球 2"}, // noise words left out
        {"The.Matrix.1999.1080p.BluRay.x264", "the matrix 1999"},
        {"三體 電視劇（全30集）", "三体电视剧全 30 集"}, // traditional as simplified
        {"4Kids 动画", "4kids 动画"},                    // noise only as a whole word
        {"流浪地球⁉️🎬", "流浪地球"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8Of(foldedText(c.text)), c.folded) << c.text;
}

TEST(KeywordWords, AreTheWordsTheUserSeparated) {
    const auto words = [](const char* keyword) {
        std::vector<std::string> out;
        for (const std::u32string& word : keywordWords(keyword))
            out.push_back(utf8Of(word));
        return out;
    };
    EXPECT_EQ(words("三体 电视剧"), (std::vector<std::string>{"三体", "电视剧"}));
    EXPECT_EQ(words("流浪地球2 4K"), (std::vector<std::string>{"流浪地球", "2"}));
    EXPECT_EQ(words("【沙丘】Dune"), (std::vector<std::string>{"沙丘", "dune"}));
    // Noise words alone are what is sought.
    EXPECT_EQ(words("4K 蓝光"), (std::vector<std::string>{"4k", "蓝光"}));
}

struct RelevanceCase {
    const char* keyword;
    const char* title;
    const char* snippet;
    int score;
    bool relevant;
};

void PrintTo(const RelevanceCase& c, std::ostream* os) {
    *os << c.keyword << " / " << c.title << " / " << c.snippet;
}

class RowRelevance : public testing::TestWithParam<RelevanceCase> {};

TEST_P(RowRelevance, ScoresTheTitleThenTheSnippet) {
    const RelevanceCase& c = GetParam();
    const Relevance relevance = KeywordMatch(c.keyword).of(c.title, c.snippet);
    EXPECT_EQ(relevance.score, c.score);
    EXPECT_EQ(relevance.relevant, c.relevant);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowRelevance,
    testing::Values(
        // The title is the keyword, however it is written.
        RelevanceCase{"流浪地球2", "流浪地球2", "", 80, true},
        RelevanceCase{"流浪地球2", "【流浪地球２】4K 蓝光 国语中字", "", 80, true},
        RelevanceCase{"三体电视剧", "三體電視劇", "", 80, true},
        RelevanceCase{"the matrix", "The.Matrix", "", 80, true},
        // The whole keyword with more besides: 70 + 20 x 10 / 15 = 83, so 66.
        RelevanceCase{"the matrix", "The.Matrix.1999.1080p", "", 66, true},
        // Every word, apart: 55, so 44.
        RelevanceCase{"三体 电视剧", "三体 第一季 电视剧版", "", 44, true},
        // Some pairs of characters: 1 pair of 4 of "三体电视剧" (30 x 1 / 4 = 7), so 5.
        RelevanceCase{"三体电视剧", "三体 全30集", "", 5, true},
        // The keyword inside another word only: nothing of "up"; of "流浪地球2" the word
        // 流浪地球 alone (45 x 4 / 5 = 36), so 28.
        RelevanceCase{"up", "Setup wizard 2023", "", 0, false},
        RelevanceCase{"流浪地球2", "流浪地球2023合集", "", 28, true},
        // The snippet alone: 100 / 5.
        RelevanceCase{"沙丘", "科幻电影合集", "沙丘", 20, true},
        RelevanceCase{"沙丘", "考研英语真题", "历年试卷", 0, false},
        // A keyword of noise words alone seeks them (70 + 20 x 2 / 6 = 76, so 60).
        RelevanceCase{"4K", "4K 纪录片", "", 60, true}, RelevanceCase{"4K", "纪录片", "", 0, false},
        // No keyword: nothing to tell rows apart by.
        RelevanceCase{"", "纪录片", "", 0, true}));

TEST(RowRelevance, RanksTitlesFromTheKeywordItselfToNothingOfIt) {
    const KeywordMatch match("流浪地球2");
    const std::vector<const char*> titles = {
        "流浪地球2",                                       // the keyword itself
        "流浪地球2 导演剪辑版",                            // the keyword and a little more
        "流浪地球2 导演剪辑版 幕后花絮 原声音乐 全部打包", // the keyword and much more
        "2 流浪地球",                                      // every word, apart
        "流浪地球",                                        // one word of two
        "流浪的地球",                                      // pairs of characters
    };
    int previous = 101;
    for (const char* title : titles) {
        const int score = match.of(title, "").score;
        EXPECT_LT(score, previous) << title;
        EXPECT_TRUE(match.of(title, "").relevant) << title;
        previous = score;
    }
    // A title that matches beats a snippet that does.
    EXPECT_LT(match.of("科幻电影", "流浪地球2").score, match.of("流浪地球", "").score);
}

} // namespace
} // namespace shareseek::rank
