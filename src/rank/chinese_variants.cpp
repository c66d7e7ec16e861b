/*
 * Maps traditional Chinese characters to simplified ones through a table built once from a string
 * of character pairs. The table is built lazily, on the first call that falls in the covered
 * range. Each traditional character indexes a 16-bit slot, and 0 marks a character with no listed
 * form.
 */
#include "rank/chinese_variants.h"

#include "text/utf8.h"

#include <array>
#include <string_view>

namespace shareseek::rank {

namespace {

// Common traditional characters, each followed by its simplified form: those of titles of
// films, series, books and software, where a user types one form and an uploader the other.
constexpr std::u8string_view pairs =
    u8"亂乱來来侶侣俠侠倉仓個个們们倫伦偉伟側侧偵侦偽伪傑杰備备傳传僅仅價价億亿"
    u8"優优兇凶兌兑兒儿內内兩两冊册凱凯劃划劇剧劉刘劍剑動动務务勝胜勞劳勢势勵励"
    u8"區区協协卻却參参員员問问喚唤單单嗎吗嘯啸噴喷嚇吓國国圍围圖图團团報报場场"
    u8"塊块壇坛壓压壞坏壯壮夠够夢梦夾夹奧奥奪夺婦妇媽妈嬌娇嬰婴孫孙學学實实寧宁"
    u8"審审寫写寵宠寶宝將将專专尋寻對对導导屍尸層层屬属島岛帥帅師师帶带幫帮幹干"
    u8"幾几庫库廚厨廢废廣广廳厅張张強强彈弹後后徑径從从復复徵征徹彻悅悦愛爱態态"
    u8"慮虑憂忧憶忆應应懷怀懸悬戀恋戰战戲戏戶户揚扬換换揮挥損损搶抢撐撑撲扑擁拥"
    u8"擇择擊击擔担據据擬拟擴扩擺摆攜携攝摄攤摊敗败敘叙敵敌數数斬斩斷断於于時时"
    u8"暢畅暫暂曆历曉晓書书會会東东條条棄弃楊杨極极構构槍枪樂乐樓楼標标樣样機机"
    u8"檔档檢检權权歐欧歡欢歲岁歷历歸归殘残殭僵殺杀毀毁氣气決决沒没況况涼凉淚泪"
    u8"淨净減减測测湯汤準准溝沟溫温滄沧滅灭滬沪滷卤滾滚滿满漁渔漢汉潔洁潛潜澤泽"
    u8"濕湿濤涛瀏浏瀟潇灑洒灘滩灣湾災灾為为無无煉炼煙烟熱热燈灯燒烧燦灿爐炉爛烂"
    u8"爭争爺爷爾尔牆墙牽牵犢犊犧牺狀状猙狰猶犹獄狱獅狮獎奖獨独獰狞獲获獵猎獸兽"
    u8"現现瑣琐瑪玛環环璽玺瓊琼甕瓮產产畢毕畫画異异當当疊叠瘋疯療疗癡痴癮瘾發发"
    u8"盜盗盞盏盡尽監监盤盘眾众睏困瞞瞒矯矫碩硕確确碼码磚砖礦矿祕秘禍祸禪禅禮礼"
    u8"禱祷稅税種种稱称穀谷穩稳窮穷窯窑竄窜竊窃競竞筆笔箏筝節节範范築筑簡简簫箫"
    u8"簽签籃篮粵粤糧粮糾纠紀纪約约紅红紐纽純纯紗纱紙纸級级紡纺紮扎細细紳绅終终"
    u8"組组絆绊結结絕绝絡络給给統统絲丝綁绑經经綜综綠绿綢绸綫线維维網网緊紧緒绪"
    u8"線线緝缉緞缎緣缘編编練练縛缚縣县縫缝縮缩縱纵總总績绩織织繡绣繪绘繼继續续"
    u8"纏缠罈坛罰罚羅罗羨羡義义習习翹翘聖圣聞闻聯联聰聪聲声聳耸職职聽听肅肃脅胁"
    u8"腦脑腳脚膠胶膩腻膽胆臉脸臘腊臨临臺台與与興兴舊旧艙舱艦舰莊庄華华萬万葉叶"
    u8"蒼苍蓋盖蔣蒋蕭萧薦荐藍蓝藝艺藥药蘇苏蘋苹蘭兰蘿萝處处虛虚號号蝦虾蟬蝉蟲虫"
    u8"蠟蜡蠻蛮術术衛卫衝冲袞衮裏里補补裝装裡里製制複复褲裤襯衬襲袭見见規规覓觅"
    u8"視视親亲覺觉覽览觀观訂订計计訊讯訓训記记訝讶訪访設设許许訴诉診诊詐诈詞词"
    u8"詠咏試试詩诗詭诡話话該该誌志認认誕诞誘诱語语誠诚誤误說说誰谁課课調调談谈"
    u8"請请論论諜谍諷讽諾诺謀谋謊谎謎谜講讲謝谢謹谨證证識识譯译議议護护譽誉讀读"
    u8"變变讓让讚赞豎竖豐丰豔艳豬猪貍狸貓猫貝贝負负財财貨货貴贵買买費费賀贺賄贿"
    u8"資资賊贼賓宾賜赐賞赏賣卖質质賭赌賴赖購购賽赛贈赠贊赞贏赢贓赃趕赶趙赵趨趋"
    u8"跡迹蹤踪躍跃軀躯車车軌轨軍军軟软較较載载輕轻輝辉輩辈輪轮輸输轉转轟轰辦办"
    u8"辭辞農农這这連连週周進进遊游運运過过達达違违遙遥遞递遠远適适遷迁選选遺遗"
    u8"邁迈還还邊边邏逻郵邮鄉乡鄧邓鄭郑鄰邻醜丑醞酝醫医釀酿釋释針针釣钓鈔钞鈞钧"
    u8"鈴铃鉛铅銀银銅铜銷销鋒锋鋪铺鋸锯鋼钢錄录錘锤錢钱錦锦錫锡錯错錶表鍊炼鍋锅"
    u8"鍛锻鍵键鍾钟鎊镑鎖锁鎗枪鎮镇鏈链鏡镜鏢镖鐘钟鐲镯鐵铁鑑鉴鑒鉴鑽钻長长門门"
    u8"閃闪閉闭開开閒闲間间閘闸閣阁閩闽閱阅闆板闊阔闖闯關关陝陕陣阵陰阴陳陈陸陆"
    u8"陽阳隊队隕陨際际隨随險险隱隐隴陇隸隶隻只雋隽雖虽雙双雜杂雞鸡離离難难雲云"
    u8"電电霧雾靂雳靈灵靜静靨靥韋韦韌韧韓韩韻韵響响頁页頂顶項项順顺須须頌颂預预"
    u8"頒颁頓顿頗颇領领頭头頹颓頻频顆颗題题顏颜願愿類类顧顾顫颤顯显風风颱台颳刮"
    u8"飄飘飆飙飛飞飯饭飲饮餃饺餅饼養养餓饿餘余餡馅館馆饅馒饑饥饒饶馬马馮冯駐驻"
    u8"駕驾駭骇駿骏騎骑騙骗騰腾騷骚驅驱驕骄驗验驚惊驟骤驢驴髏髅髒脏體体髮发鬆松"
    u8"鬍胡鬥斗鬧闹鬱郁魘魇魚鱼魯鲁鮮鲜鯊鲨鯨鲸鰻鳗鱷鳄鳥鸟鳳凤鳴鸣鴨鸭鴻鸿鵝鹅"
    u8"鵬鹏鵲鹊鶯莺鶴鹤鷹鹰鸚鹦鹵卤鹽盐麗丽麥麦麵面麼么黃黄點点黨党黴霉黷黩齊齐"
    u8"齋斋齒齿齡龄齣出龍龙龐庞龜龟";

// The covered range is the CJK Unified Ideographs block. Every traditional character in the pairs
// must lie in it, since the index below is not checked.
constexpr char32_t firstHan = 0x4E00, lastHan = 0x9FFF;

struct Table {
    // One slot per character of the range, zero-initialised. A simplified form must fit in 16
    // bits, which holds for characters of this block.
    std::array<char16_t, lastHan - firstHan + 1> simplified{};

    Table() {
        const std::string_view bytes(reinterpret_cast<const char*>(pairs.data()), pairs.size());
        char32_t traditional = 0;
        // Characters alternate: the first of each pair is held in `traditional`, and the second is
        // stored under it.
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t length = utf8::charLength(bytes.substr(at));
            const char32_t c = utf8::decode(bytes.substr(at), length);
            at += length;
            if (traditional == 0) {
                traditional = c;
                continue;
            }
            // A traditional character listed twice keeps the later form.
            simplified[traditional - firstHan] = static_cast<char16_t>(c);
            traditional = 0;
        }
    }
};

} // namespace

// Characters outside the range return at once, without building the table.
char32_t simplifiedOf(char32_t c) {
    if (c < firstHan || c > lastHan)
        return c;
    // Built on first use; C++ makes this initialisation happen once even across threads.
    static const Table table;
    const char16_t s = table.simplified[c - firstHan];
    // For example 國 gives 国, while a character without an entry, or one already simplified, comes
    // back unchanged.
    return s != 0 ? s : c;
}

} // namespace shareseek::rank
