# Cross build for 64-bit Windows with Debian's MinGW-w64 (GCC 12, posix thread model, which
# std::thread and Asio need). QM_WINDOWS_PREFIXES lists the cross-built libraries' install
# folders (scripts/build-windows.sh passes them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QM_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${QM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QM_MINGW_TRIPLE}-windres)

# Passed on to try_compile projects, which see only the toolchain file.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QM_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${QM_MINGW_TRIPLE} ${QM_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must see only the cross-built libraries, with what their static forms pull in.
set(qm_pkg_dirs)
foreach(prefix IN LISTS QM_WINDOWS_PREFIXES)
  list(APPEND qm_pkg_dirs ${prefix}/lib/pkgconfig)
endforeach()
list(JOIN qm_pkg_dirs ":" qm_pkg_path)
set(ENV{PKG_CONFIG_LIBDIR} "${qm_pkg_path}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static CACHE STRING "Extra pkg-config arguments")
set(OPENSSL_USE_STATIC_LIBS TRUE)

# Windows 10 interfaces; no min/max macros from <windows.h> (the standard ones are meant);
# Asio on its select reactor, where libcurl's sockets can be watched for readiness, let go and
# watched again (a completion port keeps a socket for life); Asio's coroutine-heavy objects
# outgrow the default section count of COFF.
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00")
set(CMAKE_CXX_FLAGS_INIT
    "-D_WIN32_WINNT=0x0A00 -DWINVER=0x0A00 -DNOMINMAX -DBOOST_ASIO_DISABLE_IOCP -Wa,-mbig-obj")
# One self-contained file per program: the C++ runtime and the thread library linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lws2_32 -lmswsock" CACHE STRING "Libraries every program links")

# Programs built here run under Wine on this machine (test discovery among them).
find_program(QM_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(QM_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QM_WINE64})
endif()
