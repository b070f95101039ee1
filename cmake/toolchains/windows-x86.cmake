# 32-bit Windows (i386 PE files). This machine has no way to run them (Wine
# is 64-bit only here), so no emulator is set: the build is checked, not run.
set(CMAKE_SYSTEM_PROCESSOR X86)
set(KEYFOLD_MINGW_TRIPLE i686-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
