#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
struct _xmlXPathContext;

// A page read by libxml2's HTML parser, lenient with broken markup as browsers are, and
// queried with XPath. The page is read as UTF-8 and only within its bytes; nothing is fetched.
namespace shareseek {

class HtmlDocument {
public:
    using Node = _xmlNode*;

    explicit HtmlDocument(std::string_view utf8Page);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    bool parsed() const { return doc_ != nullptr; }
    // The nodes `xpath` selects from `context` (the whole page when null), in page order; none
    // for an expression that is wrong.
    std::vector<Node> select(std::string_view xpath, Node context = nullptr) const;
    // The first node selected, or null.
    Node first(std::string_view xpath, Node context = nullptr) const;
    // The text of a node (an element's text, every tag removed, or an attribute's value),
    // white-space runs made one space, trimmed.
    static std::string text(Node node);
    // An element's attribute, empty when it has none.
    static std::string attribute(Node node, const char* name);
    // The page's <title>.
    std::string title() const;

    // Pages above this are read as far as this only: a results page is well under 1 MB, and
    // the tree of a page of nothing but tags costs some 35 times its size.
    static constexpr std::size_t maxBytes = 4u << 20;
    // Bytes of pages whose trees may live at once, every thread together: many hostile pages
    // at once wait for each other instead of filling the memory. A thread that already holds a
    // page never waits (it may need a second one to let go of the first).
    static constexpr std::size_t parseBudget = 3 * maxBytes;
    // The bytes of the pages whose trees live now.
    static std::size_t bytesInParse();

private:
    std::size_t budgeted_ = 0;
    _xmlDoc* doc_ = nullptr;
    // One for every query of the page: making one costs more than most queries.
    _xmlXPathContext* xpath_ = nullptr;
};

} // namespace shareseek
