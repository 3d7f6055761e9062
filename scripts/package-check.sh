#!/usr/bin/env bash
# The packaging check: builds Release with Debian's hardening flags, installs into a temporary
# prefix and validates the desktop entry and AppStream metadata there, makes the .deb, holds it to
# lintian (any E: line fails), installs it with apt-get, runs the installed quorvane-extract over
# the installed samples against tests/fixtures/samples.expected, and purges the package again.
# Needs root (apt-get); run from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/package
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

# Debian's hardening flags, without its -g -O2: the Release flags choose the optimisation.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/org.quorvane.Quorvane.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.quorvane.Quorvane.metainfo.xml"

rm -f "$build"/quorvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quorvane_*.deb)
echo "Made $deb"

# lintian warns when run as root; its findings go to standard output.
lintian_report=$(lintian "$deb" 2>/dev/null || true)
if [ -n "$lintian_report" ]; then
    echo "$lintian_report"
fi
if grep -q '^E:' <<<"$lintian_report"; then
    echo "lintian reports errors in $deb" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@"; }
apt_get install "./$deb" >/dev/null
purge() { apt_get purge quorvane >/dev/null; }
trap 'purge; rm -rf "$prefix"' EXIT
actual=$(/usr/bin/quorvane-extract /usr/lib/quorvane/Samples)
if ! diff <(echo "$actual") tests/fixtures/samples.expected; then
    echo "The installed quorvane-extract's output differs from tests/fixtures/samples.expected" >&2
    exit 1
fi
echo "The installed package lists the samples' $(wc -l <tests/fixtures/samples.expected) addresses."
