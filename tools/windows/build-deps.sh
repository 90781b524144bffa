#!/usr/bin/env bash
# Builds, once, everything the Windows build of Xinglan Draw links, from
# Debian's own source packages, cross-compiled with MinGW-w64 into a cache
# folder outside the checkout (tools/windows/env.sh). Each piece is stamped
# when built; a second run builds nothing. Prints what it built and how long
# it took.
#   bash tools/windows/build-deps.sh
# Qt 6.4.2 (Core, Gui, Widgets, Network, Test; the Windows platform, style
# and image plugins), Qt HTTP Server, libqrencode, minizip, libsodium, nettle, uchardet, libxlsxwriter;
# zlib is Debian's libz-mingw-w64-dev. Qt Multimedia is not needed: Windows
# plays the program's sounds with its own players.
# XL_WIN_JOBS sets the parallel jobs (2); XL_WIN_ONLY="a b" builds only those pieces.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/env.sh"
jobs=${XL_WIN_JOBS:-2}
# The long Qt build goes through ccache when there is one, so a build that had
# to start again is mostly cache hits.
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
start=$(date +%s)
built=()
failed=()
src=$XL_WIN_CACHE/src
work=$XL_WIN_CACHE/build
stamps=$XL_WIN_CACHE/stamps
mkdir -p "$src" "$work" "$stamps" "$XL_WIN_DEPS"
# The toolchain file is kept beside the prefix: Qt's installed CMake files
# remember the path of the one it was configured with.
toolchain=$XL_WIN_CACHE/toolchain-mingw64.cmake
log() { echo "[$(date +%H:%M:%S)] $*"; }

packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
  wine wine64 nsis msitools zip unzip xvfb xauth imagemagick fonts-wqy-microhei
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  autoconf automake libtool dpkg-dev ninja-build cmake pkg-config)

install_packages() {
  local missing=() p sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # Debian's source packages: a deb-src twin of the binary sources.
  local srcs=/etc/apt/sources.list.d/debian-src.sources
  local need_update=0
  if [ ! -f $srcs ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee $srcs >/dev/null
    need_update=1
  fi
  if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
    log "Installing: ${missing[*]:-(source entries only)}"
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -q || return 1
    if [ ${#missing[@]} -gt 0 ]; then
      DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -q \
        --no-install-recommends "${missing[@]}" || return 1
    fi
  fi
  # Qt needs the posix-threads variant of the cross compilers.
  for t in gcc g++; do
    if [ "$(readlink -f /usr/bin/$XL_WIN_TRIPLE-$t)" != "/usr/bin/$XL_WIN_TRIPLE-$t-posix" ]; then
      $sudo update-alternatives --set $XL_WIN_TRIPLE-$t /usr/bin/$XL_WIN_TRIPLE-$t-posix >/dev/null
    fi
  done
}

# fetch NAME BINARY-PACKAGE: unpacks Debian's source of the package into
# $src/NAME (each in its own call: one failure must not stop the others).
fetch() {
  local name=$1 pkg=$2 dir=$src/$1
  if [ -f "$dir/.done" ]; then return 0; fi
  rm -rf "$dir" && mkdir -p "$dir"
  if ! (cd "$dir" && apt-get source -q "$pkg" >fetch.log 2>&1); then
    # The mirror may lack the Debian part (debian.tar.*) of a source package
    # whose upstream tarball it has: unpack that tarball (the Debian patches
    # are left out) when it came.
    local orig
    orig=$(find "$dir" -maxdepth 1 -name '*.orig.tar.*' ! -name '*.asc' | head -1)
    if [ -z "$orig" ] || [ -n "$(find "$dir" -mindepth 1 -maxdepth 1 -type d)" ]; then
      tail -5 "$dir/fetch.log"; return 1
    fi
    echo "apt-get source failed; unpacking $(basename "$orig")" >>"$dir/fetch.log"
    tar -xf "$orig" -C "$dir" || return 1
  fi
  touch "$dir/.done"
}
srcdir() { find "$src/$1" -mindepth 1 -maxdepth 1 -type d | head -1; }

# write_pc NAME LIB VERSION: a pkg-config file for a library whose build
# installs none.
write_pc() {
  local pc=$XL_WIN_DEPS/lib/pkgconfig/$1.pc
  [ -f "$pc" ] && return 0
  mkdir -p "$(dirname "$pc")"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: %s\nDescription: %s\nVersion: %s\nLibs: -L${libdir} -l%s\nCflags: -I${includedir}\n' \
    "$XL_WIN_DEPS" "$1" "$1" "$3" "$2" >"$pc"
}

cmake_lib() { # SOURCE BUILD-DIR extra cmake args...
  local s=$1 b=$2; shift 2
  rm -rf "$b"
  cmake -S "$s" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DXL_WIN_DEPS="$XL_WIN_DEPS" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$XL_WIN_DEPS" "$@" >"$b.log" 2>&1 &&
    cmake --build "$b" -j"$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1
}

autotools_lib() { # SOURCE configure args... (make arguments in $make_args)
  local s=$1; shift
  (cd "$s" && { [ -x configure ] || autoreconf -fi; } &&
    ./configure --host=$XL_WIN_TRIPLE --prefix="$XL_WIN_DEPS" --enable-shared --disable-static "$@" &&
    make -j"$jobs" ${make_args:-} && make install ${make_args:-}) >"$work/$(basename "$s").log" 2>&1
}

build_minizip() {
  fetch minizip libminizip-dev || return 1
  # libtool builds the DLL only when told nothing is left undefined (a flag
  # for libtool's link, not for configure's compiler checks).
  make_args="LDFLAGS=-no-undefined" autotools_lib "$(srcdir minizip)"
}
build_libsodium() {
  fetch libsodium libsodium-dev || return 1
  autotools_lib "$(srcdir libsodium)"
}
build_nettle() {
  fetch nettle nettle-dev || return 1
  autotools_lib "$(srcdir nettle)" --enable-mini-gmp --disable-documentation --disable-openssl
}
build_uchardet() {
  fetch uchardet libuchardet-dev || return 1
  cmake_lib "$(srcdir uchardet)" "$work/uchardet" -DBUILD_BINARY=OFF -DBUILD_STATIC=OFF || return 1
  write_pc uchardet uchardet 0.0.7
}
build_libxlsxwriter() {
  fetch libxlsxwriter libxlsxwriter-dev || return 1
  # Its own copy of minizip's writer stays inside its DLL.
  cmake_lib "$(srcdir libxlsxwriter)" "$work/libxlsxwriter" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTS=OFF \
    -DBUILD_EXAMPLES=OFF || return 1
  write_pc xlsxwriter xlsxwriter 1.1.4
}
build_qtbase() {
  fetch qtbase qt6-base-dev || return 1
  local s b=$work/qtbase
  s=$(srcdir qtbase)
  # A build cut short (a reboot, a killed shell) resumes where ninja left it;
  # only a build that never finished configuring starts again.
  if [ ! -f "$b/build.ninja" ]; then
    rm -rf "$b" && mkdir -p "$b"
    log "  configuring qtbase"
    (cd "$b" && "$s/configure" -prefix "$XL_WIN_DEPS" -xplatform win32-g++ \
    -device-option CROSS_COMPILE=$XL_WIN_TRIPLE- -qt-host-path /usr -release -shared \
    -nomake examples -nomake tests -no-opengl -no-dbus -no-pkg-config -no-zstd \
    -no-feature-sql -no-feature-printsupport -no-feature-tabletevent -no-feature-vulkan \
    -qt-pcre -qt-doubleconversion -qt-libpng \
    -qt-libjpeg -qt-freetype -qt-harfbuzz -system-zlib \
    -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DXL_WIN_DEPS="$XL_WIN_DEPS" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake $launcher) >"$b.log" 2>&1 || return 1
  fi
  log "  building qtbase (the long part)"
  (cd "$b" && cmake --build . --parallel "$jobs" && cmake --install .) >>"$b.log" 2>&1
}

# Qt HTTP Server into the Qt prefix, without its WebSocket part (Qt WebSockets
# is not built); the program's CMake finds it with the rest of Qt.
build_qthttpserver() {
  fetch qthttpserver qt6-httpserver-dev || return 1
  local b=$work/qthttpserver
  rm -rf "$b"
  cmake -S "$(srcdir qthttpserver)" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DXL_WIN_DEPS="$XL_WIN_DEPS" -DCMAKE_PREFIX_PATH="$XL_WIN_DEPS" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$XL_WIN_DEPS" -DQT_FEATURE_websockets=OFF \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF $launcher >"$b.log" 2>&1 &&
    cmake --build "$b" --parallel "$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1
}
# libqrencode as a DLL, with the libqrencode.pc its CMake build installs.
build_qrencode() {
  fetch qrencode libqrencode-dev || return 1
  cmake_lib "$(srcdir qrencode)" "$work/qrencode" -DWITH_TOOLS=OFF -DBUILD_SHARED_LIBS=ON -DWITH_TESTS=OFF || return 1
  # Its CMake installs the DLL beside the import library; Windows finds DLLs
  # in bin/, where the packaging and the tests look.
  mv -f "$XL_WIN_DEPS/lib/libqrencode.dll" "$XL_WIN_DEPS/bin/" || return 1
  write_pc libqrencode qrencode 4.1.1
}

step() { # NAME: runs build_NAME unless it is stamped
  local name=$1 t0
  if [ -f "$stamps/$name" ]; then return 0; fi
  t0=$(date +%s)
  log "building $name"
  if "build_$name"; then
    touch "$stamps/$name"
    built+=("$name ($(($(date +%s) - t0)) s)")
    log "  $name done in $(($(date +%s) - t0)) s"
  else
    failed+=("$name")
    log "  $name FAILED (log under $work)"
  fi
}

if xl_win_deps_ready; then
  echo "Windows dependencies already built in $XL_WIN_CACHE; nothing to do."
  exit 0
fi
log "Windows dependencies into $XL_WIN_CACHE (-j$jobs)"
if [ ! -f "$stamps/packages" ]; then
  install_packages || { echo "Installing the Debian packages failed." >&2; exit 1; }
  touch "$stamps/packages"
fi
install -m 644 "$here/toolchain-mingw64.cmake" "$toolchain"
for name in ${XL_WIN_ONLY:-$XL_WIN_PIECES}; do
  step $name
done
elapsed=$(($(date +%s) - start))
echo "Took $((elapsed / 60)) min $((elapsed % 60)) s."
if [ ${#built[@]} -gt 0 ]; then echo "Built: ${built[*]}"; else echo "Built: nothing"; fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}; run again after mending (finished pieces are kept)." >&2
  exit 1
fi
xl_win_deps_ready || exit 0
echo "Prefix: $XL_WIN_DEPS ($(du -sh "$XL_WIN_DEPS" | cut -f1))"
