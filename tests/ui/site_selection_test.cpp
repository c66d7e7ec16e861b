/*
 * Drives the site-selection handlers against in-memory controls, desktop and extra-sites window:
 * ticking every box through 选择框_全部, opening the extra-sites window only while 选择框1 is ticked, and
 * confirming or closing that window. FakeExtraSites plays both the opener and the window, so one
 * openModal call runs the created event and then a scripted user action. A confirmed list goes to
 * the session's extraHosts and to _url_.txt under the run folder given to SiteSelection.
 * hostListWith is checked apart from the window, as a plain function of a list and a host.
 */
#include "ui/site_selection.h"

#include "support/fake_controls.h"
#include "support/fake_desktop.h"
#include "support/text_printing.h"

#include <gtest/gtest.h>

#include <functional>

namespace shareseek {
namespace {

using namespace control;
using testing::FakeControls;
using testing::FakeDesktop;
using testing::L;
using testing::T;

// An extra-sites window in memory: opening it runs its created event, then `user` acts.
class FakeExtraSites : public ExtraSitesOpener, public ExtraSitesWindow {
public:
    // The scripted action, run after showList; left empty, the window opens and stays as it was
    // filled.
    std::function<void(SiteSelection&, FakeExtraSites&)> user;
    // Counts openModal calls, so a test can tell whether the window was shown at all.
    int opened = 0;
    bool open = false;
    Text text;

    void openModal(SiteSelection& handlers) override {
        ++opened;
        open = true;
        // showList fills text from the session's extraHosts before the user acts, which is how a
        // reopened window shows the stored list again.
        handlers.showList(*this);
        if (user)
            user(handlers, *this);
    }
    Text hostListText() override { return text; }
    void setHostListText(const Text& t) override { text = t; }
    void close() override { open = false; }
};

class Sites : public ::testing::Test {
protected:
    Sites() {
        // Site indices count from 1, so the site with index 1 lands in slot 0 of the session's
        // checkbox table.
        for (const Site& site : siteCatalogue())
            session->checkBoxTable[static_cast<std::size_t>(site.index - 1)] = site.checkBox;
    }
    // Types `typed` into the window and clicks 确定.
    void confirmWith(const Text& typed) {
        // Captures typed by value, since the lambda outlives this call as window.user.
        window.user = [typed](SiteSelection& handlers, FakeExtraSites& w) {
            w.text = typed;
            handlers.confirm(w);
        };
        // otherSites opens the window only when 选择框1 is ticked, so it is ticked first.
        controls->setTicked(选择框1, true);
        selection.otherSites();
    }

    std::shared_ptr<FakeControls> controls = std::make_shared<FakeControls>();
    std::shared_ptr<SearchSession> session = std::make_shared<SearchSession>(controls);
    FakeDesktop desktop;
    FakeExtraSites window;
    SiteSelection selection{session, desktop, window, FilePath("/run")};
    // Where confirm writes the list: the run folder given to SiteSelection plus _url_.txt.
    const FilePath file = "/run/_url_.txt";
};

TEST_F(Sites, SelectAllTicksAndClearsAllTwentyFourBoxesWithoutOpeningTheWindow) {
    for (const bool state : {true, false}) {
        SCOPED_TRACE(state);
        controls->setTicked(选择框_全部, state);
        selection.selectAll();
        for (const Site& site : siteCatalogue()) {
            EXPECT_EQ(controls->ticked(site.checkBox), state);
            EXPECT_TRUE(controls->enabled(site.checkBox));
        }
        EXPECT_EQ(controls->ticked(选择框1), state);
    }
    EXPECT_EQ(window.opened, 0);
}

TEST_F(Sites, OtherSitesOpensTheWindowOnlyWhenTicked) {
    session->extraHosts = T("a.com;b.com");
    controls->setTicked(选择框1, false);
    selection.otherSites();
    EXPECT_EQ(window.opened, 0);
    controls->setTicked(选择框1, true);
    selection.otherSites();
    EXPECT_EQ(window.opened, 1);
    EXPECT_EQ(window.text, T("a.com;b.com"));
}

TEST_F(Sites, ConfirmStoresTheListInMemoryAndInTheFile) {
    struct Case {
        const char* name;
        Text typed;
    };
    const Case cases[] = {
        {"two hosts", T("a.com;b.com")},
        {"a semicolon and a space at the end", T("a.com; ")},
        {"an empty box writes an empty file", T("")},
        {"line breaks kept", T("a.com;\r\nb.com")},
    };
    // One fixture serves every case, so each confirm overwrites the file the case before wrote; a
    // trailing space after the semicolon is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        confirmWith(c.typed);
        EXPECT_EQ(session->extraHosts, c.typed);
        ASSERT_TRUE(desktop.files.count(file));
        EXPECT_EQ(desktop.files[file], toBytes(c.typed));
        EXPECT_FALSE(window.open);
        EXPECT_TRUE(controls->ticked(选择框1));
    }
}

TEST_F(Sites, ATrailingSemicolonIsRefused) {
    session->extraHosts = T("old");
    confirmWith(T("a.com;"));
    EXPECT_EQ(desktop.messages().back().text, L(u8"请不用分号结尾！"));
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.text, T("a.com;"));
    EXPECT_EQ(session->extraHosts, T("old"));
    // A refused list writes no file at all, not even the old list.
    EXPECT_TRUE(desktop.files.empty());
}

TEST_F(Sites, ClosingWithoutConfirmingStoresNothing) {
    session->extraHosts = T("kept");
    window.user = [](SiteSelection&, FakeExtraSites& w) {
        w.text = T("edited");
        w.close();
    };
    controls->setTicked(选择框1, true);
    selection.otherSites();
    EXPECT_EQ(session->extraHosts, T("kept"));
    EXPECT_TRUE(desktop.files.empty());
    window.user = nullptr;
    // Reopening runs showList again, which replaces the edited text with the stored list.
    selection.otherSites();
    EXPECT_EQ(window.text, T("kept"));
}

TEST_F(Sites, AListThatCannotBeSavedIsSaidSoAndTheWindowStaysOpen) {
    desktop.filesReadOnly = true;
    confirmWith(T("a.com"));
    EXPECT_TRUE(desktop.messages().back().text.view().starts_with(L(u8"保存失败！").view()));
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.text, T("a.com"));
}

// A service's host joins the list after its hosts, once, and never leaves it ending with ";".
TEST(SiteSelection, AServiceChosenJoinsTheListOnce) {
    struct Case {
        const char* list;
        const char* expected;
    };
    // A list of only spaces counts as empty; a host already present, even padded with spaces,
    // leaves the list as it is.
    for (const Case& c : {Case{"", "pan.quark.cn"}, Case{"  ", "pan.quark.cn"},
                          Case{"a.com", "a.com;pan.quark.cn"}, Case{"a.com;", "a.com;pan.quark.cn"},
                          Case{"a.com; pan.quark.cn ;b.com", "a.com; pan.quark.cn ;b.com"}}) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(hostListWith(T(c.list), T("pan.quark.cn")), T(c.expected));
    }
}

} // namespace
} // namespace shareseek
