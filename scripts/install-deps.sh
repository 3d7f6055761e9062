#!/usr/bin/env bash
# Installs, as root on Debian 12, whatever the build, the tests, the sanitizer and fuzz builds,
# the benchmarks, the packaging check, the window session and the screenshot need and is not
# there yet. Installs nothing when everything is present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libzip-dev libdeflate-dev libpugixml-dev libpcre2-dev libre2-dev zlib1g-dev nlohmann-json3-dev
    libtesseract-dev libleptonica-dev libpng-dev libjpeg-dev tesseract-ocr-eng nettle-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    nodejs
    qt6-base-dev
    unzip time valgrind
    desktop-file-utils appstream lintian help2man file dpkg-dev
    xvfb xauth xdotool x11-apps x11-utils xclip python3-xlib imagemagick fonts-liberation2 openbox
    libxcb1-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Run as root to install the missing packages." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
