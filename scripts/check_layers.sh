#!/usr/bin/env bash
# The rooms of src/ depend one way: each folder includes only from the rooms below it, and
# shareseek-cli links no library of the window's handlers. Usage: check_layers.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

# Each room and the rooms its files may include from (itself too).
declare -A allowed=(
    [text]="text"
    [files]="text files"
    [web]="text web"
    [seams]="text files seams"
    [shares]="text web shares"
    [sources]="text web shares sources"
    [search]="text files web seams shares sources search"
    [checks]="text files web shares checks"
    [ui]="text files web seams shares sources search checks ui"
    [ui/qt]="text files web seams shares sources search checks ui ui/qt"
    [cli]="text files web seams shares sources search checks cli"
    [app]="text files web seams shares sources search checks ui ui/qt app"
)

status=0
for room in "${!allowed[@]}"; do
    [ -d "src/$room" ] || continue
    # Files of the room itself, not of a room nested in it (ui/qt is not ui).
    while IFS= read -r line; do
        file=${line%%:*}
        included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
        from=${included%/*}
        ok=0
        for room_below in ${allowed[$room]}; do
            [ "$from" = "$room_below" ] && ok=1
        done
        if [ "$ok" = 0 ]; then
            echo "check_layers: $file includes \"$included\", above its room ($room)" >&2
            status=1
        fi
    done < <(find "src/$room" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) \
                 -exec grep -H '#include "[a-z_/]*/' {} +)
done

build=${1:-}
if [ -n "$build" ] && ninja -C "$build" -t inputs shareseek-cli | grep -q 'libshareseek_ui'; then
    echo "check_layers: shareseek-cli links a library of the window's handlers" >&2
    status=1
fi
[ "$status" = 0 ] && echo "check_layers: every include points down; shareseek-cli links no window code"
exit "$status"
