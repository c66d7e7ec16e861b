#!/usr/bin/env bash
# The rooms of src/ depend one way: each folder includes only from the rooms below it, every
# folder of src/ has its place in the table below, no source file under src/ or tools/ is
# over 300 lines, and neither shareseek-cli nor shareseek-server links a library of the
# window's handlers.
# Usage: check_layers.sh [BUILD_DIR]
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
    [rank]="text files web seams shares sources search checks rank"
    [ui]="text files web seams shares sources search checks rank ui"
    [ui/qt]="text files web seams shares sources search checks rank ui ui/qt"
    [cli]="text files web seams shares sources search checks rank cli"
    [server]="text files web seams shares sources search checks rank cli server"
    [app]="text files web seams shares sources search checks rank ui ui/qt app"
)

status=0
# A folder the table does not know would escape every check below.
while IFS= read -r folder; do
    room=${folder#src/}
    if [ -z "${allowed[$room]+known}" ]; then
        echo "check_layers: src/$room is not in the table of rooms" >&2
        status=1
    fi
done < <(find src -mindepth 1 -type d)

# A file that long holds more than one job.
while read -r lines file; do
    if [ "$file" != total ] && [ "$lines" -gt 300 ]; then
        echo "check_layers: $file has $lines lines (at most 300)" >&2
        status=1
    fi
done < <(find src tools -type f \( -name '*.h' -o -name '*.cpp' \) -exec wc -l {} +)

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
if [ -n "$build" ]; then
    for program in shareseek-cli shareseek-server; do
        # A tool that fails (a renamed target, a missing build) must fail the check, not pass it.
        if ! inputs=$(ninja -C "$build" -t inputs "$program"); then
            echo "check_layers: cannot list what $program links in $build" >&2
            status=1
        elif ! grep -q 'libshareseek_search' <<<"$inputs"; then
            echo "check_layers: the inputs of $program in $build name no core library" >&2
            status=1
        elif grep -q 'libshareseek_ui' <<<"$inputs"; then
            echo "check_layers: $program links a library of the window's handlers" >&2
            status=1
        fi
    done
fi
[ "$status" = 0 ] &&
    echo "check_layers: every include points down, every file is short; shareseek-cli and shareseek-server link no window code"
exit "$status"
