# Windows with the mingw-w64 cross compilers; included by windows-x64.cmake
# and windows-x86.cmake after they set KEYFOLD_MINGW_TRIPLE.
#
# The posix thread model is chosen explicitly, not left to the system's
# alternatives, because only it gives std::thread and std::mutex in this GCC.
# Everything is linked statically: the plug-in must load into the host with
# no libstdc++, libgcc or libwinpthread DLL beside it, and the test programs
# then run under Wine without a search path into the cross toolchain.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${KEYFOLD_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KEYFOLD_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KEYFOLD_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KEYFOLD_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endforeach()
