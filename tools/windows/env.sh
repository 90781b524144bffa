# Where the cross-built Windows dependencies live; sourced by the Windows
# scripts and by CI. The folder name carries the versions, so a change of
# version or recipe builds into a fresh folder.
XL_WIN_QT_VERSION=6.4.2
XL_WIN_RECIPE=1
XL_WIN_CACHE=${XL_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/xinglan-draw/win64-qt${XL_WIN_QT_VERSION}-gcc12-r${XL_WIN_RECIPE}}
XL_WIN_DEPS=$XL_WIN_CACHE/prefix
XL_WIN_TRIPLE=x86_64-w64-mingw32
export XL_WIN_DEPS
# The pieces build-deps.sh builds, each stamped in stamps/ when built: a piece
# added here is built on its own into a cache that has the others.
XL_WIN_PIECES="minizip libsodium nettle uchardet libxlsxwriter qtbase qthttpserver qrencode"
# True once every piece has been built.
xl_win_deps_ready() {
  local p
  for p in $XL_WIN_PIECES; do [ -f "$XL_WIN_CACHE/stamps/$p" ] || return 1; done
}
