# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers (the
# posix thread model, which std::thread needs). The libraries built by
# scripts/windows-toolchain.sh live in VELTRIN_WINDOWS_PREFIX (an environment
# variable, so that CMake's trial builds see it too).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_veltrin_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_veltrin_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_veltrin_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_veltrin_triple}-windres)
set(CMAKE_AR ${_veltrin_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_veltrin_triple}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${_veltrin_triple})
if(DEFINED ENV{VELTRIN_WINDOWS_PREFIX})
  list(PREPEND CMAKE_FIND_ROOT_PATH $ENV{VELTRIN_WINDOWS_PREFIX})
endif()
# Programs run here (moc, nasm, objdump); headers, libraries and CMake
# packages come from the Windows side only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and tools built here run under Wine.
find_program(VELTRIN_WINE NAMES wine64 wine)
if(VELTRIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELTRIN_WINE})
endif()
