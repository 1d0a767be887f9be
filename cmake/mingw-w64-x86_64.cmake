# Cross-builds the portable core (keys, capture, settings, launcher and their
# unit tests) for 64-bit Windows with Debian's mingw-w64, so that `make test`
# can run those tests under Wine:
#
#   cmake -S . -B build-windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/mingw-w64-x86_64.cmake
#
# The posix flavour of the compiler: the win32 one has no std::thread or
# std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QLM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QLM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QLM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QLM_MINGW_TRIPLET}-windres)

# Headers and libraries come from the Windows sysroot only; programs (Wine,
# the shell) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QLM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config knows nothing of the target: left alone, it would hand over the
# build machine's Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR}
    /usr/${QLM_MINGW_TRIPLET}/lib/pkgconfig:/usr/${QLM_MINGW_TRIPLET}/share/pkgconfig)

# Everything static, libgcc, libstdc++ and winpthread included: a test
# program then runs under Wine, or on a Windows machine, with no DLL of the
# compiler beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)
