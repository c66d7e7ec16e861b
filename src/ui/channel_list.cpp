/*
 * Supplies the channel list the channel source reads: a fixed starting list, its text form for the
 * user's file (one name a line), and reading that file back. readChannelList turns to the starting
 * list only when readWholeFile gives nothing; a file that reads but holds no names gives whatever
 * channelNamesOf finds in it, which may be no names at all.
 */
#include "ui/channel_list.h"

#include "files/whole_file.h"
#include "sources/channel_page.h"

namespace shareseek {

// Built once, on the first call, as a function-local static and returned by reference, so every
// caller shares the one list.
const std::vector<std::string>& startingChannels() {
    // Channels that public share-search tools list by default; the 频道 window shows which
    // of them still answer.
    static const std::vector<std::string> names{
        "Aliyun_4K_Movies",
        "yunpanx",
        "yp123pan",
        "yunpanxunlei",
        "tianyifc",
        "gotopan",
        "PanjClub",
        "shareAliyun",
        "Quark_Movies",
        "ucquark",
        "xx123pan",
        "yunpan139",
        "yunpan189",
        "yunpanuc",
        "Baidu_netdisk",
        "Channel_Shares_115",
        "clouddriveresources",
        "kuyupan",
        "WPpindao",
        "vip4kMovies",
        "pan123cloud",
        "Baidu_Netdisk",
        "quanziyuanshe",
        "yoyokuakeduanju",
        "ucwpzy",
        "Netdisk_Movies",
        "XiangxiuNBB",
        "yydf_hzl",
        "XunLeiPinDao",
        "baicaoZY",
        "quarkshare",
        "leoziyuan",
        "PikPak_Share_Channel",
        "gimy115",
        "QukanMovie",
        "bdyunpan",
        "a123fxme",
        "x123panfxme",
        "quark_ziyuan",
        "quarkF",
        "QuarkFree",
        "kuake_yppan",
        "ucshare",
        "kduanju",
        "jzmm_123pan",
        "guoman4K",
        "kuakedongman",
        "SharePanFilms",
        "douerpan",
        "baidu_yppan",
        "gokuapan",
        "vip115hot",
        "bdwpzhpd",
        "Q66Share",
        "zyfb123",
        "cloudtianyi",
        "aliyunys",
        "dianying4k",
        "wp123zy",
        "yunpanNB",
        "yunpanquark",
    };
    return names;
}

// Every name is followed by a newline, the last one too: {"a", "b"} gives "a\nb\n", and an empty
// list gives an empty string.
std::string channelListText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text.append(name).append("\n");
    return text;
}

std::vector<std::string> readChannelList(const FilePath& file) {
    const std::optional<Bytes> text = readWholeFile(file);
    // An empty file still goes through channelNamesOf; only a failed read brings back the starting
    // list.
    return text ? channelNamesOf(*text) : startingChannels();
}

} // namespace shareseek
