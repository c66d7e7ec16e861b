#pragma once

#include "files/file_path.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

// The names a channel's preview pages are asked under. One name has been unreachable for
// weeks at a time while the other served the same pages, so a page is asked under the name
// that last worked, then under the others; the name that worked is asked first from then on
// and kept in the user's cache folder for the next run.
namespace shareseek {

// In the order they are asked on a first run.
inline const std::vector<std::string> channelHostNames{"t.me", "telegram.me"};

// The file that keeps the name that last worked, in a cache folder.
inline FilePath channelHostFileIn(const FilePath& cacheFolder) {
    return cacheFolder / "shareseek-channel-host.txt";
}

class ChannelHosts {
public:
    // `where` maps a name to the host:port it is asked at instead (a test's server, which
    // then sees the name in the request's Host line); `keep` is the file of the name that
    // worked (empty: nothing kept).
    explicit ChannelHosts(std::vector<std::string> names = channelHostNames,
                          std::map<std::string, std::string> where = {}, FilePath keep = {});

    // The names in the order to ask them: the one that last worked first.
    std::vector<std::string> order() const;
    // Where `name` is asked: its mapped host:port, or the name itself.
    std::string addressOf(const std::string& name) const;
    bool mapped(const std::string& name) const { return where_.contains(name); }
    // `name` answered with a preview page: asked first from now on, and kept.
    void worked(const std::string& name);

private:
    const std::vector<std::string> names_;
    const std::map<std::string, std::string> where_;
    const FilePath keep_;
    mutable std::mutex mutex_;
    std::string first_;
};

} // namespace shareseek
