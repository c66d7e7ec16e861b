/*
 * Wraps a libxml2 HTML parse and its XPath context, and limits how many page bytes all threads
 * together may hold as trees at once. The constructor initialises libxml2 once, takes budget for
 * the page's capped size (possibly waiting), then parses. The destructor frees the context and the
 * tree and returns the same byte count, waking any waiters. select and first query the tree; text
 * and attribute read nodes, with text folding white space through squeezed. Node pointers point
 * into this document's tree and live only as long as it.
 */
#include "sources/html_document.h"

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace shareseek {
namespace {

// libxml2 sets its globals up once, before any thread parses.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// Unlike XML, a page may say nothing of itself: it is read as UTF-8, whatever it claims.
// The <html> and <body> it lacks are implied: without them, libxml2 (2.9) nests every element
// after the first top-level one inside it.
constexpr int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_NONET | HTML_PARSE_COMPACT | HTML_PARSE_NOBLANKS;

// Runs of white space, the no-break space (&nbsp;) among it, made one space; none at the ends.
std::string squeezed(const xmlChar* raw) {
    // Example: "  a" + no-break space + " b \n" becomes "a b". p[1] is read only after p[0] is
    // 0xC2, so at worst it is the terminator.
    std::string out;
    if (!raw)
        return out;
    bool space = false;
    for (const xmlChar* p = raw; *p; ++p) {
        const bool noBreak = p[0] == 0xC2 && p[1] == 0xA0;
        const bool white =
            noBreak || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f';
        if (white) {
            // Skips the second byte of the no-break space.
            p += noBreak ? 1 : 0;
            // Leading white space sets no pending space because `out` is still empty, and trailing
            // white space leaves one pending that is never written.
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += static_cast<char>(*p);
    }
    return out;
}

struct Budget {
    std::mutex mutex;
    std::condition_variable returned;
    std::size_t inUse = 0;
};

Budget& budget() {
    static Budget shared;
    return shared;
}

thread_local int pagesHeld = 0;

// A thread that already holds a page skips the wait. Otherwise it waits until nothing is in use,
// so a single page always gets through, or until the page fits. For example, with the 12 MiB
// budget and 10 MiB in use, a 4 MiB page waits.
void takeBudget(std::size_t bytes) {
    Budget& b = budget();
    std::unique_lock lock(b.mutex);
    if (pagesHeld == 0)
        b.returned.wait(
            lock, [&] { return b.inUse == 0 || b.inUse + bytes <= HtmlDocument::parseBudget; });
    b.inUse += bytes;
    // pagesHeld is per thread, but it is changed under the lock together with inUse.
    ++pagesHeld;
}

void returnBudget(std::size_t bytes) {
    Budget& b = budget();
    {
        std::lock_guard lock(b.mutex);
        b.inUse -= bytes;
        --pagesHeld;
    }
    // Every waiter is woken because each waits for a different size, and each re-checks its own
    // condition.
    b.returned.notify_all();
}

} // namespace

std::size_t HtmlDocument::bytesInParse() {
    std::lock_guard lock(budget().mutex);
    return budget().inUse;
}

HtmlDocument::HtmlDocument(std::string_view utf8Page) {
    initialiseOnce();
    // The capped size is both what is parsed and what is budgeted, so the destructor returns
    // exactly what was taken.
    const std::size_t size = std::min(utf8Page.size(), maxBytes);
    budgeted_ = size;
    takeBudget(budgeted_);
    // When the parse fails, doc_ and xpath_ stay null and select finds nothing, but the budget is
    // still held until destruction.
    doc_ = htmlReadMemory(utf8Page.data(), static_cast<int>(size), nullptr, "UTF-8", options);
    if (doc_)
        xpath_ = xmlXPathNewContext(doc_);
}

HtmlDocument::~HtmlDocument() {
    if (xpath_)
        xmlXPathFreeContext(xpath_);
    if (doc_)
        xmlFreeDoc(doc_);
    returnBudget(budgeted_);
}

std::vector<HtmlDocument::Node> HtmlDocument::select(std::string_view xpath, Node context) const {
    std::vector<Node> nodes;
    if (!xpath_)
        return nodes;
    const std::string expression(xpath);
    const auto* text = reinterpret_cast<const xmlChar*>(expression.c_str());
    xmlXPathObjectPtr result =
        context ? xmlXPathNodeEval(context, text, xpath_) : xmlXPathEvalExpression(text, xpath_);
    if (result && result->type == XPATH_NODESET && result->nodesetval)
        for (int i = 0; i < result->nodesetval->nodeNr; ++i)
            nodes.push_back(result->nodesetval->nodeTab[i]);
    xmlXPathFreeObject(result);
    return nodes;
}

HtmlDocument::Node HtmlDocument::first(std::string_view xpath, Node context) const {
    const std::vector<Node> nodes = select(xpath, context);
    return nodes.empty() ? nullptr : nodes.front();
}

std::string HtmlDocument::text(Node node) {
    if (!node)
        return {};
    xmlChar* content = xmlNodeGetContent(node);
    std::string out = squeezed(content);
    xmlFree(content);
    return out;
}

std::string HtmlDocument::attribute(Node node, const char* name) {
    if (!node)
        return {};
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string out = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return out;
}

std::string HtmlDocument::title() const {
    return text(first("//title"));
}

} // namespace shareseek
