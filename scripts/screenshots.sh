#!/usr/bin/env bash
# Starts the offline demo in a real window under Xvfb, runs a search, filters it, opens the
# extra-sites window, shows the rows newest first (排序) and what each share holds, and saves
# screenshots of each into DIR (default: screenshots/).
# Every start draws a random skin; RUNS=n takes the main window n times.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh
for tool in import:imagemagick xdotool:xdotool openbox:openbox; do
    command -v "${tool%%:*}" >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${tool##*:}"
done
scripts/build.sh build >/dev/null
out=${1:-screenshots}
mkdir -p "$out"
export DISPLAY=:77
Xvfb "$DISPLAY" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1

# Every start as a first start: the settings file the demo leaves is put back at the end.
settings=build/tools/demo/shareseek.ini
saved=$(cat "$settings" 2>/dev/null || true)
: >"$settings"

# Clicks at a point of the window's client area (below the menu bar).
click() { xdotool mousemove $((wx + $1)) $((wy + menu + $2)) click 1; sleep 0.3; }

for run in $(seq 1 "${RUNS:-1}"); do
    build/tools/demo/shareseek-demo &
    demo=$!
    window=$(xdotool search --sync --onlyvisible --name 'V10.19' | head -1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X wy=$Y menu=$((HEIGHT - 512))
    shoot() { import -window root -crop "${WIDTH}x${HEIGHT}+${wx}+${wy}" "$out/$1.png"; }

    click 250 15 && xdotool type --delay 20 'movie'
    click 41 68     # 百度网盘
    click 460 69    # 360云盘
    click 556 102   # 城通网盘
    click 556 136   # 115网盘
    click 470 15    # 给我搜
    sleep 4
    shoot "main-$run"
    if [ "$run" = 1 ]; then
        # The columns after the system's three, all in view: the share of each row, its code,
        # its address, and 状态, whether each share is still there, checked by themselves
        # against the demo's share services, with how far the checks are on the menu bar.
        click 300 260   # a row of the list
        sleep 0.5
        shoot share-columns
        sleep 0.5
        shoot link-checks
        # 搜索状态 on the menu bar: the status window of this search.
        xdotool mousemove $((wx + 95)) $((wy + menu / 2)) click 1
        sleep 1
        status=$(xdotool search --sync --onlyvisible --name '^搜索状态$' | head -1)
        import -window "$status" "$out/search-status.png"
        xdotool windowclose "$status" 2>/dev/null || xdotool key --window "$status" Escape
        sleep 0.3
        click 590 209 && xdotool type --delay 20 'yunpan'
        click 669 209   # the magnifier
        shoot filtered
        click 453 178   # 其他: the extra-sites window
        sleep 1
        import -window root -crop "${WIDTH}x${HEIGHT}+${wx}+${wy}" "$out/extra-sites-full.png"
        import -window root "$out/extra-sites.png"
        xdotool key Escape
    fi
    kill "$demo" 2>/dev/null || true
    wait "$demo" 2>/dev/null || true
done
# The window after a search at its default size: every default column in view, 名称 and 状态
# among them, and the checks' progress whole at the menu bar's end. Then the same search in
# the window maximised by a window manager: the lists take the screen.
room_search() {
    # Clicks relative to the window, wherever a window manager put it.
    at() { xdotool mousemove --window "$window" "$1" $((menu + $2)) click 1; sleep 0.3; }
    at 250 15 && xdotool type --delay 20 'movie'
    at 41 68    # 百度网盘
    at 470 15   # 给我搜
    sleep 8
}
: >"$settings"
build/tools/demo/shareseek-demo &
demo=$!
window=$(xdotool search --sync --onlyvisible --name 'V10.19' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 512))
room_search
import -window "$window" "$out/default-size.png"
kill "$demo" 2>/dev/null || true
wait "$demo" 2>/dev/null || true
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
printf '[window]\nmaximized=true\n' >"$settings"
build/tools/demo/shareseek-demo &
demo=$!
window=$(xdotool search --sync --onlyvisible --name 'V10.19' | head -1)
sleep 1
room_search
import -window root "$out/maximised.png"
kill "$demo" "$wm" 2>/dev/null || true
wait "$demo" "$wm" 2>/dev/null || true

# The channel source on from the start, as a settings file may say: a search of 百度网盘 and
# the demo's channels, the channels' rows after the site's; then the 频道 window.
printf '[channels]\nsearch=true\n' >"$settings"
build/tools/demo/shareseek-demo &
demo=$!
window=$(xdotool search --sync --onlyvisible --name 'V10.19' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
wx=$X wy=$Y menu=$((HEIGHT - 512))
click 250 15 && xdotool type --delay 20 'movie'
click 41 68     # 百度网盘
click 470 15    # 给我搜
sleep 8
click 300 260   # a row of the list
xdotool key End
sleep 0.5
import -window root -crop "${WIDTH}x${HEIGHT}+${wx}+${wy}" "$out/channel-rows.png"
xdotool mousemove $((wx + 208)) $((wy + menu / 2)) click 1   # 频道
sleep 0.5
xdotool mousemove $((wx + 240)) $((wy + menu + 36)) click 1  # 编辑频道…
sleep 1
import -window root "$out/channels.png"
xdotool key Escape
sleep 0.5
xdotool mousemove $((wx + 330)) $((wy + menu / 2)) click 1   # 网络设置
sleep 1
import -window root "$out/network-settings.png"
xdotool key Escape
kill "$demo" 2>/dev/null || true
wait "$demo" 2>/dev/null || true

# 排序 → 最新 as a settings file may say, with the 时间 column shown: the newest rows first, each
# with its arrival number; then the 排序 menu open.
printf '[sort]\norder=newest\n[columns]\norder=number, title, address, service, code, real, snippet, status, time\nhidden=snippet, real, address\n' >"$settings"
build/tools/demo/shareseek-demo &
demo=$!
window=$(xdotool search --sync --onlyvisible --name 'V10.19' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
wx=$X wy=$Y menu=$((HEIGHT - 512))
click 250 15 && xdotool type --delay 20 'movie'
click 41 68     # 百度网盘
click 470 15    # 给我搜
sleep 8
click 300 260   # a row of the list
shoot sorted-newest
xdotool mousemove $((wx + ${SORT_MENU_X:-385})) $((wy + menu / 2)) click 1   # 排序
sleep 0.5
shoot sort-menu
xdotool key Escape
kill "$demo" 2>/dev/null || true
wait "$demo" 2>/dev/null || true
printf '%s\n' "$saved" >"$settings"

# What each share holds, at the window's default size: 大小 and 文件 beside 状态 with 名称 in
# view, then 分享内容… of a share with folders. The checks are answered through the
# link-checking seam, so that every row with a share says what it holds.
QT_QPA_PLATFORM=xcb build/bench/shareseek_window_details_bench shots "$out" 2>/dev/null
echo "screenshots in $out/"
