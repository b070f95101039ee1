# 64-bit Windows (x86-64 PE files). The test programs run under 64-bit Wine,
# in a Wine prefix of their own inside the build tree.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KEYFOLD_MINGW_TRIPLE x86_64-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")

set(CMAKE_CROSSCOMPILING_EMULATOR
  "${CMAKE_CURRENT_LIST_DIR}/../emulators/wine64.sh" "${CMAKE_BINARY_DIR}/wine-prefix")
