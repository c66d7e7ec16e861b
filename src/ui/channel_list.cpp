#include "ui/channel_list.h"

#include "files/whole_file.h"
#include "sources/channel_page.h"

namespace shareseek {

const std::vector<std::string>& startingChannels() {
    static const std::vector<std::string> names{
        "Aliyun_4K_Movies", "yunpanx",  "yp123pan",      "yunpanxunlei",
        "tianyifc",         "gotopan",  "PanjClub",      "shareAliyun",
        "Quark_Movies",     "ucquark",  "xx123pan",      "yunpan139",
        "yunpan189",        "yunpanuc", "Baidu_netdisk", "Channel_Shares_115"};
    return names;
}

std::string channelListText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text.append(name).append("\n");
    return text;
}

std::vector<std::string> readChannelList(const FilePath& file) {
    const std::optional<Bytes> text = readWholeFile(file);
    return text ? channelNamesOf(*text) : startingChannels();
}

} // namespace shareseek
