#!/usr/bin/env bash
# The Debian 12 packages shareseek needs to build, test and run; installs only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libcurl4-openssl-dev libpcre2-dev
    qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcli11-dev nlohmann-json3-dev libsqlite3-dev libxml2-dev libcpp-httplib-dev
    clang-14 libclang-rt-14-dev
    fonts-wqy-microhei fonts-arphic-ukai
    xvfb xauth
    chromium wrk
    locales
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale that writes numbers with a decimal comma, for the test that numbers are written
# alike in every locale; that test fails without it, so a locale that cannot be made stops here.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    # localedef exits with 1 when it only warned: the locale list says whether it was made.
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
    if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
        echo "packages.sh: could not make the de_DE.UTF-8 locale" >&2
        exit 1
    fi
fi
