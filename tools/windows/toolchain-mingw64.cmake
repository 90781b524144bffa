# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads).
# The cross-built dependencies (Qt, minizip, libsodium, nettle, uchardet,
# libxlsxwriter) live in one prefix, named by XL_WIN_DEPS (environment or
# cache variable); tools/windows/env.sh says where it is.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-ranlib CACHE FILEPATH "")

if(NOT XL_WIN_DEPS AND DEFINED ENV{XL_WIN_DEPS})
  set(XL_WIN_DEPS $ENV{XL_WIN_DEPS})
endif()
# try_compile projects read this file again: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES XL_WIN_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${XL_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the Windows libraries only, never the host's.
if(XL_WIN_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${XL_WIN_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  list(APPEND CMAKE_PREFIX_PATH ${XL_WIN_DEPS})
endif()

# Qt's tools (moc, rcc, uic) are the host's Qt of the same version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
