/*
 * Checks leanPage, which empties script and style bodies while keeping their tags and folds blank
 * runs to one space or one newline. Quoted attribute values, comments and tag names that only
 * begin like script or style stay untouched, and the second argument bounds the output size. The
 * second test adds scripts holding a fake hit, plus indentation, to every engine's fake page and
 * expects readEnginePage to give the same hits and next-page flag either way.
 */
#include "sources/engine_page.h"
#include "sources/lean_page.h"

#include "fake_engine/fake_profile_engine.h"

#include <gtest/gtest.h>

namespace shareseek {
namespace {

// What is left out is only what no reading looks at: script and style contents and blank
// runs, never a piece of markup that merely looks like a script.
TEST(LeanPage, LeavesOutOnlyWhatNoReadingLooksAt) {
    // Each case pairs a page with its exact lean form. The unclosed cases show the end of input:
    // an open script body is dropped to the end, while an unfinished tag or quote is kept as
    // written.
    const struct {
        const char* name;
        std::string page, lean;
    } cases[] = {
        {"scripts and styles emptied, their tags kept",
         "<script>var a = '<h3>';</script><STYLE type=x>h3{}</STYLE ><h3>t</h3>",
         "<script></script><STYLE type=x></STYLE ><h3>t</h3>"},
        {"blank runs folded, a newline kept where the run had one",
         "<p>a  \t b</p>\n\n   <p>c \r\n d</p> e", "<p>a b</p>\n<p>c\nd</p> e"},
        {"a quoted value may hold what looks like a script",
         "<a title=\"<script>\" href='x'>t</a><a title = '<style>'>u</a>",
         "<a title=\"<script>\" href='x'>t</a><a title = '<style>'>u</a>"},
        {"so may a comment", "<!-- <script> --><h3>t</h3><script>x</script>",
         "<!-- <script> --><h3>t</h3><script></script>"},
        {"a name that only begins so", "<scripts>x</scripts><styled>y</styled>",
         "<scripts>x</scripts><styled>y</styled>"},
        {"a script never closed runs to the end", "<h3>t</h3><script>if (a<b) {",
         "<h3>t</h3><script>"},
        {"a tag never closed is kept as it is", "<h3>t</h3><script src=\"x",
         "<h3>t</h3><script src=\"x"},
        {"a quote never closed", "<a title=\"x><script>y</script>",
         "<a title=\"x><script>y</script>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(leanPage(c.page, 1000), c.lean);
    }
    // With a bound of 6 the output stops after six bytes, "<p>abc", cutting into the text and
    // leaving the closing tag off.
    EXPECT_EQ(leanPage("<p>abcdef</p>", 6), "<p>abc");
}

// Every engine's page (five hits, a next page) reads the same whether scripts and indentation
// are there or not.
TEST(LeanPage, EveryEnginesPageReadsTheSame) {
    for (const EngineProfile& engine : engineProfiles()) {
        SCOPED_TRACE(engine.name);
        std::string page = fake::renderEnginePage(engine, "pan.baidu.com", "电影", 0,
                                                  {.pages = 2, .hitsPerPage = 5});
        const EnginePage plain = readEnginePage(engine, page, "");
        ASSERT_EQ(plain.hits.size(), 5u);
        EXPECT_TRUE(plain.nextPage) << "the first of two pages";
        // The search restarts 200 bytes past each insertion point, beyond the inserted text and
        // the shifted </div>, so the loop ends and some nearby </div> tags get no script.
        for (std::size_t at = page.find("</div>"); at != std::string::npos;
             at = page.find("</div>", at + 200))
            page.insert(
                at, "\n    <script>document.write('<h3><a href=\"x\">no</a></h3>')</script>  \n");
        const EnginePage busy = readEnginePage(engine, page, "");
        ASSERT_EQ(busy.hits.size(), plain.hits.size());
        for (std::size_t i = 0; i < plain.hits.size(); ++i) {
            EXPECT_EQ(busy.hits[i].title, plain.hits[i].title);
            EXPECT_EQ(busy.hits[i].address, plain.hits[i].address);
            EXPECT_EQ(busy.hits[i].target, plain.hits[i].target);
            EXPECT_EQ(busy.hits[i].snippet, plain.hits[i].snippet);
        }
        EXPECT_EQ(busy.nextPage, plain.nextPage);
    }
}

} // namespace
} // namespace shareseek
