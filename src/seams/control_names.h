#pragma once

#include <string_view>

// The names by which the core addresses the controls of the main window.
namespace shareseek {

using ControlName = std::u8string_view;

namespace control {
inline constexpr ControlName 标签1 = u8"标签1";
inline constexpr ControlName 编辑框1 = u8"编辑框1"; // the keyword
inline constexpr ControlName 按钮1 = u8"按钮1";     // 给我搜
inline constexpr ControlName 按钮2 = u8"按钮2";     // 随便搜搜
inline constexpr ControlName 标签4 = u8"标签4";     // the local version number
inline constexpr ControlName 标签6 = u8"标签6";
inline constexpr ControlName 分组框1 = u8"分组框1";
inline constexpr ControlName 标签5 = u8"标签5";     // the latest version number
inline constexpr ControlName 选择框1 = u8"选择框1"; // 其他: the extra hosts
inline constexpr ControlName 选择框_全部 = u8"选择框_全部";
inline constexpr ControlName 标签2 = u8"标签2"; // the result count
inline constexpr ControlName 标签3 = u8"标签3";
inline constexpr ControlName 编辑框2 = u8"编辑框2";         // the filter text
inline constexpr ControlName 超级按钮1 = u8"超级按钮1";     // the filter button
inline constexpr ControlName 超级列表框1 = u8"超级列表框1"; // all results
inline constexpr ControlName 超级列表框2 = u8"超级列表框2"; // filtered results
// How far the link checks of this search are ("已检查 120/300"), at the menu bar's end.
inline constexpr ControlName 标签_检查 = u8"标签_检查";
} // namespace control

// The columns of the result lists: the system's three, then what we learn of each row's share.
namespace column {
inline constexpr int 序号 = 0;
inline constexpr int 名称 = 1;
inline constexpr int 地址 = 2;
inline constexpr int 网盘 = 3;     // the share service's caption, or empty
inline constexpr int 提取码 = 4;   // the share's code, or empty
inline constexpr int 真实地址 = 5; // the real address the page names, or the share's own
inline constexpr int 摘要 = 6;     // the hit's snippet: not shown, kept for the exports
inline constexpr int 状态 = 7;     // whether the share is still there: "有效", "已失效", ...
// The date the row's snippet or message gives ("2023-05-01"), or empty: the window reads it
// from the row, so the list's cell stays empty and the exports are the system's own.
inline constexpr int 时间 = 8;
// What the share holds, as its service said when checked: its size in binary units ("1.2 GB")
// and how many files and folders; empty when not said. Shown beside 状态, never exported in the
// system's own file.
inline constexpr int 大小 = 9;
inline constexpr int 文件 = 10;
inline constexpr int count = 11;
} // namespace column

} // namespace shareseek
