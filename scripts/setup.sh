#!/usr/bin/env bash
# Installs, on Debian 12, whatever the build, the tests and the packaging need and is missing.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev
    fonts-liberation fontconfig
    libbenchmark-dev
    tzdata
    libqt6sql6-sqlite
    libdtl-dev
    libicu-dev
    qt6-multimedia-dev
    libespeak-ng-dev espeak-ng-data
    libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us
    libsndfile1-dev
    libxdamage-dev libxtst-dev libx11-dev
    poppler-utils espeak-ng sox
    xvfb xdotool xclip
    desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
