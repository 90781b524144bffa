#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12. Idempotent: installs only what is
# missing and rebuilds only what changed.
#   tools/dev.sh run    install what is missing, build, start the program
#   tools/dev.sh test   install what is missing, build, run every test headless
#   tools/dev.sh build  install what is missing and build
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${XINGLAN_BUILD_DIR:-$here/build}

packages=(build-essential cmake ccache pkg-config qt6-base-dev qt6-multimedia-dev zlib1g-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good fonts-wqy-microhei fonts-dejavu-core
  xvfb xauth xdotool imagemagick sox libsox-fmt-mp3 lame pulseaudio
  libsodium-dev nettle-dev libuchardet-dev libxlsxwriter-dev libminizip-dev locales
  dpkg-dev fakeroot file lintian desktop-file-utils appstream qt6-svg-dev clang-format
  qt6-translations-l10n qt6-httpserver-dev qt6-websockets-dev libqrencode-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

build_all() {
  local launcher=()
  # Paths inside the checkout are hashed relative to it, so a fresh clone
  # anywhere finds what another clone compiled; the test programs' folders,
  # which Qt Test compiles in, are left out (their data lies beside them).
  export CCACHE_BASEDIR=$here
  export CCACHE_IGNOREOPTIONS="-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
  fi
  cmake --build "$build" -j"$(nproc)"
}

case "${1:-}" in
  run)
    install_missing
    build_all
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display: starting under Xvfb (screen 1366x768)."
      exec xvfb-run -a -s "-screen 0 1366x768x24" "$build/xinglan-draw"
    fi
    exec "$build/xinglan-draw"
    ;;
  test)
    install_missing
    build_all
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
    ;;
  build)
    install_missing
    build_all
    ;;
  *)
    echo "usage: tools/dev.sh run|test|build" >&2
    exit 2
    ;;
esac
