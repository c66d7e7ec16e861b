/*
 * Keeps the order in which a channel's host names are tried. The constructor reads the kept name
 * and makes it first only when it is among the given names. order() moves that name to the front,
 * and worked() makes a new name first and writes it back to the file. The mutex guards first_
 * alone, since the names, mappings and file path never change after construction.
 */
#include "search/channel_hosts.h"

#include "files/whole_file.h"

#include <algorithm>

namespace shareseek {

ChannelHosts::ChannelHosts(std::vector<std::string> names, std::map<std::string, std::string> where,
                           FilePath keep)
    : names_(std::move(names)), where_(std::move(where)), keep_(std::move(keep)) {
    if (keep_.empty())
        return;
    // A missing or unreadable file counts as empty. Trailing newlines, carriage returns and spaces
    // are dropped so that "t.me\r\n" matches "t.me".
    std::string kept = readWholeFile(keep_).value_or(std::string());
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r' || kept.back() == ' '))
        kept.pop_back();
    // A name this run does not know (an edited file) is no reason to change the order.
    if (std::find(names_.begin(), names_.end(), kept) != names_.end())
        first_ = kept;
}

std::vector<std::string> ChannelHosts::order() const {
    std::vector<std::string> order = names_;
    const std::lock_guard lock(mutex_);
    const auto found = std::find(order.begin(), order.end(), first_);
    // Rotating [begin, found + 1) moves only the found name to the front, and the rest keep their
    // order. With first_ "telegram.me", {"t.me", "telegram.me"} becomes {"telegram.me", "t.me"}.
    // With first_ empty nothing is found and the given order stands.
    if (found != order.end())
        std::rotate(order.begin(), found, found + 1);
    return order;
}

std::string ChannelHosts::addressOf(const std::string& name) const {
    const auto found = where_.find(name);
    return found == where_.end() ? name : found->second;
}

void ChannelHosts::worked(const std::string& name) {
    {
        const std::lock_guard lock(mutex_);
        if (first_ == name)
            return;
        first_ = name;
    }
    // The file is written outside the lock, and only when the first name changes. Repeated
    // successes under the same name never touch the disk.
    if (!keep_.empty())
        writeWholeFile(keep_, name + "\n");
}

} // namespace shareseek
