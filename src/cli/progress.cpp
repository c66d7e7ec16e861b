/*
 * Shows the search's progress on standard error. show repaints one line at most every 100 ms, and
 * finish overwrites it with a table of each site's outcome and a summary. Both do nothing unless
 * the line is enabled.
 */
#include "cli/progress.h"

#include "cli/terminal_text.h"
#include "search/outcome_text.h"
#include "text/codepage.h"

#include <cstdio>
#include <string>

namespace shareseek::cli {
namespace {

void writeError(const std::string& text) {
    // Flushed because the progress line ends with no newline.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::string seconds(std::chrono::milliseconds elapsed) {
    return secondsText(elapsed).bytes() + " s";
}

// A column of `width` terminal cells; a Chinese character takes two.
std::string padded(const std::string& utf8, std::size_t width) {
    // Continuation bytes are skipped, and a lead byte of 0xE0 or more counts two cells: "中a" is 3
    // cells, so padding it to 16 adds 13 spaces.
    std::size_t cells = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) != 0x80)
            cells += byte >= 0xE0 ? 2 : 1;
    }
    // A value that fills or overflows its column still gets one space.
    return utf8 + std::string(cells < width ? width - cells : 1, ' ');
}

} // namespace

void ProgressLine::show(const Progress& progress) {
    if (!enabled_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastShown_ < std::chrono::milliseconds(100))
        return; // the terminal need not be repainted more often than it can be read
    lastShown_ = now;
    // \r returns to the line's start and \033[K clears what a longer earlier line left.
    writeError("\rsites " + std::to_string(progress.sitesDone) + " done, " +
               std::to_string(progress.sitesRunning) + " running | rows " +
               std::to_string(progress.rows) + " | pages " + std::to_string(progress.pages) +
               " | " + seconds(progress.elapsed) + "\033[K");
}

void ProgressLine::finish(const std::vector<SiteOutcome>& outcomes) {
    if (!enabled_)
        return;
    // Clears the progress line so the table starts on a clean line.
    std::string table = "\r\033[K";
    for (const SiteOutcome& outcome : outcomes)
        table += padded(visibleUtf8(textToUtf8(outcome.caption)), 16) +
                 padded(std::to_string(outcome.pages) + " pages", 10) +
                 padded(std::to_string(outcome.rows) + " rows", 12) +
                 padded(seconds(outcome.elapsed), 9) + visibleUtf8(textToUtf8(endText(outcome))) +
                 "\n";
    table += textToUtf8(outcomeSummary(outcomes)) + "\n";
    writeError(table);
}

} // namespace shareseek::cli
