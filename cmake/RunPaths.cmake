# How a program of this tree names a file of the build machine when it runs.
# Under Wine the Linux file system is drive Z:, and a Linux absolute path
# without the drive is only found while the program's current drive happens
# to be Z:. Use it as "${KEYFOLD_RUN_PATH_PREFIX}$<TARGET_FILE:Keyfold>".
if(WIN32 AND CMAKE_HOST_UNIX)
  set(KEYFOLD_RUN_PATH_PREFIX "Z:")
else()
  set(KEYFOLD_RUN_PATH_PREFIX "")
endif()
