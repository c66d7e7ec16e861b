#!/usr/bin/env bash
# Plants small faults, one at a time, and runs the tests that must catch each: a fault no test
# catches fails the run, named. Each fault is a literal replacement in one source file; the
# tree is built once (the core without Qt), then each fault is planted, its targets rebuilt
# incrementally and its tests run, and the file put back, whatever happens.
# Usage: scripts/mutants.sh [BUILD_DIR, default build-core]  (CI runs it on its core build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-core}
[ -f "$build/build.ninja" ] ||
    scripts/build.sh "$build" -DSHARESEEK_GUI=OFF -DSHARESEEK_BENCH=OFF >/dev/null

# Five fields a fault: its name, the file, the text as it is, the text planted, and the ctest
# regex of the tests that must catch it.
mutants=(
    "engine page offset off by one" src/sources/engine_page.cpp
    'return pageIndex * engine.pageSize + 1;' 'return pageIndex * engine.pageSize + 2;'
    '^(Cli|Profiles)\.'

    "channel keyword dropped" src/sources/channel_page.cpp
    '.append("?q=")' '.append("?x=")'
    '^(Cli|ChannelPage)\.'

    "channel rows never checked" src/cli/checked_rows.cpp
    '        if (!row.share) {' '        if (!row.share || !row.time.empty()) {'
    '^Cli\.'

    "a verdict word swapped" src/checks/verdict_text.cpp
    '        return "已失效";' '        return "有效";'
    '^(Cli|VerdictText|LinkChecker|FakeServices|ShareCheckers)\.'

    "the resolver's gap ignored" src/shares/redirect_resolver.cpp
    'std::this_thread::sleep_until(*lastStart_ + pace_.gap);'
    'std::this_thread::sleep_until(*lastStart_);'
    '^RedirectResolver\.'

    "the checker's gap ignored" src/checks/link_checker.cpp
    'service.nextStart = Clock::now() + pace_.gap;' 'service.nextStart = Clock::now();'
    '^(LinkChecker|CheckQueue|Pace)\.'

    "a check's second request not paced" src/checks/link_checker.cpp
    'while (Clock::now() < service.nextStart)' 'while (false)'
    '^(LinkChecker|CheckQueue|Pace)\.'

    "天翼's interface path" src/checks/json_checkers.cpp
    '/api/open/share/getShareInfoByCodeV2.action' '/api/open/share/getShareInfoByCodeV9.action'
    '^(Cli|FakeServices|CheckRequests|Codes|Services)'

    "123's interface path" src/checks/two_step_checkers.cpp
    '"/api/share/info?shareKey="' '"/api/shareX/info?shareKey="'
    '^(Cli|FakeServices|CheckRequests|Codes|TwoStepCheckers|Services)'

    "POST for GET" src/checks/link_checker.cpp
    '.method = request.post ? 1 : 0,' '.method = 1,'
    '^(Cli|FakeServices|CheckRequests|Codes|TwoStepCheckers|Services)'

    "百度's code not sent" src/checks/two_step_checkers.cpp
    '.body = "pwd=" + encoded(share.code)' '.body = "pwd=" + encoded(std::string())'
    '^(Cli|FakeServices|Codes|TwoStepCheckers|Services)'

    "夸克's token not encoded" src/checks/two_step_checkers.cpp
    '"&stoken=" + encoded(token)' '"&stoken=" + token'
    '^(Cli|FakeServices|TwoStepCheckers|Services)'

    "more files kept than the bound" src/checks/details_reading.cpp
    'if (read.files.size() < maxListedFiles)' 'if (true)'
    '^(Services|HostileDetails|DetailsEndToEnd)'

    "a file without its size summed as 0" src/checks/details_reading.cpp
    'if (file->folder || !file->size)' 'if (file->folder)'
    '^(Services|HostileDetails|DetailsEndToEnd)'

    "夸克's time read as seconds" src/checks/two_step_details.cpp
    'secondsAt(share, "created_at", 1000)' 'secondsAt(share, "created_at")'
    '^(Services|DetailsEndToEnd)'

    "a further request's verdict overrules the first" src/checks/link_checker.cpp
    'if (read.verdict && read.verdict->verdict == settled->verdict)' 'if (read.verdict)'
    '^(LinkChecker|DetailsEndToEnd)\.'

    "--min-size ignored" src/cli/checked_rows.cpp
    '    if (plan.minSize) {' '    if (false) {'
    '^CliDetails\.'

    "details not kept with the verdict" src/checks/verdict_store.cpp
    'verdict.details.empty() ? "" : detailsJson(verdict.details)' 'std::string()'
    '^(ShareDetails|DetailsEndToEnd)\.'
)

plant() { # file from to: the first occurrence, exactly; fails when the text is not there
    python3 - "$@" <<'PY'
import sys
path, old, new = sys.argv[1], sys.argv[2], sys.argv[3]
text = open(path, encoding="utf-8").read()
if old not in text:
    sys.exit(f"mutants: {path} no longer holds: {old}")
open(path, "w", encoding="utf-8").write(text.replace(old, new, 1))
PY
}

restore=""
trap '[ -z "$restore" ] || cp "$restore.orig" "$restore"' EXIT
missed=()
for ((i = 0; i < ${#mutants[@]}; i += 5)); do
    name=${mutants[i]} file=${mutants[i + 1]} from=${mutants[i + 2]} to=${mutants[i + 3]}
    tests=${mutants[i + 4]}
    git diff --quiet -- "$file" || { echo "mutants: $file has changes of its own; commit them first" >&2; exit 2; }
    cp "$file" "$file.orig"
    restore=$file
    plant "$file" "$from" "$to"
    if ! cmake --build "$build" -j "$(nproc)" >"$build/mutant.log" 2>&1; then
        echo "mutants: \"$name\" does not build (see $build/mutant.log)" >&2
        missed+=("$name (does not build)")
    elif QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" -R "$tests" -j "$(nproc)" \
            --timeout 120 >"$build/mutant-tests.log" 2>&1; then
        echo "mutants: MISSED  $name"
        missed+=("$name")
    else
        # Failed, or crashed (SEGFAULT, Subprocess aborted), or timed out: each is caught.
        caught=$(grep -oE '^\s*[0-9]+ - [^ ]+ \([^)]+\)' "$build/mutant-tests.log" | head -3 |
                 sed -E 's/^\s*[0-9]+ - //; s/ \([^)]+\)$//' | paste -sd, - || true)
        echo "mutants: caught  $name  by $caught"
    fi
    cp "$file.orig" "$file"
    rm -f "$file.orig"
    restore=""
done
cmake --build "$build" -j "$(nproc)" >/dev/null # the tree as it is, built again
if ((${#missed[@]})); then
    printf 'mutants: no test caught: %s\n' "${missed[@]}" >&2
    exit 1
fi
echo "mutants: every planted fault was caught"
