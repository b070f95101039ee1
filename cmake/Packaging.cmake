# The archive a user unpacks (`cmake --build --preset <preset> --target package`):
#
#   Keyfold/Keyfold.cdl64      the 64-bit plug-in
#   Keyfold/Keyfold.cdl        the 32-bit plug-in (Windows: from the windows-x86 tree)
#   Keyfold/res/...            its dialog layout, its icon and the table of its
#                              texts in each language (strings_<code>/)
#   keyfold-host[.exe]         the stand-in host, which finds Keyfold/ beside it
#   USER_GUIDE.md              how to install and use it
#
# as Keyfold-<version>-windows.zip from a Windows tree and
# Keyfold-<version>-linux.tar.gz from a Linux one. The plug-in and its
# resources are installed by cmake/PluginLibrary.cmake and res/.

if(TARGET keyfold-host)
  install(TARGETS keyfold-host RUNTIME DESTINATION .)
endif()
install(FILES "${PROJECT_SOURCE_DIR}/packaging/USER_GUIDE.md" DESTINATION .)

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  # The application loads Keyfold.cdl in its 32-bit edition, so the Windows
  # archive carries both DLLs; the 32-bit one is built by its own tree.
  set(KEYFOLD_WINDOWS_X86_BUILD "${PROJECT_SOURCE_DIR}/build/windows-x86" CACHE PATH
    "The windows-x86 build tree whose Keyfold.cdl goes into the Windows archive")
  set(keyfold_x86_library "${KEYFOLD_WINDOWS_X86_BUILD}/Keyfold/Keyfold.cdl")
  install(CODE "
    if(NOT EXISTS \"${keyfold_x86_library}\")
      message(FATAL_ERROR \"The Windows archive needs the 32-bit plug-in ${keyfold_x86_library}, \"
        \"which is missing: build it first (cmake --preset windows-x86 && \"
        \"cmake --build --preset windows-x86), or point KEYFOLD_WINDOWS_X86_BUILD at a \"
        \"windows-x86 build tree.\")
    endif()")
  install(FILES "${keyfold_x86_library}" DESTINATION Keyfold)
  # CPACK_STRIP_FILES strips only what this tree built; the DLL from the
  # other tree is stripped here, with the same binutils (they read 32-bit PE
  # files too).
  install(CODE "
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/Keyfold/Keyfold.cdl\"
                    RESULT_VARIABLE keyfold_strip_result)
    if(NOT keyfold_strip_result EQUAL 0)
      message(FATAL_ERROR \"cannot strip the 32-bit plug-in in the archive\")
    endif()")
endif()

if(WIN32)
  set(keyfold_package_system windows)
  set(CPACK_GENERATOR ZIP)
else()
  set(keyfold_package_system linux)
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_NAME Keyfold)
set(CPACK_PACKAGE_VENDOR Keyfold)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keyboard-shortcut sets for CINEMA 4D")
set(CPACK_PACKAGE_FILE_NAME "Keyfold-${PROJECT_VERSION}-${keyfold_package_system}")
# One folder named after the archive, Keyfold/ and the host inside it, so
# that unpacking puts nothing loose beside it.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# What users get carries no debugging information (the build trees keep it).
set(CPACK_STRIP_FILES TRUE)
set(CPACK_SOURCE_GENERATOR "")
if(WIN32)
  set(KEYFOLD_PACKAGE_FILE "${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip")
else()
  set(KEYFOLD_PACKAGE_FILE "${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.tar.gz")
endif()
include(CPack)

# The archive as shipped: built, unpacked into a fresh folder, and its host run
# through a whole session on the plug-in beside it (tests/packaging/).
if(KEYFOLD_BUILD_TESTS AND TARGET keyfold-host)
  keyfold_add_script_test(build SUITE package
    COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target package)
  set_tests_properties(package.build PROPERTIES FIXTURES_SETUP keyfold_package
    TIMEOUT 600 RESOURCE_LOCK keyfold_package)
  if(WIN32)
    set(keyfold_package_runner "${CMAKE_CROSSCOMPILING_EMULATOR}")
  else()
    set(keyfold_package_runner "")
  endif()
  # The binutils of the target read the shipped files' sections.
  find_program(KEYFOLD_PACKAGE_OBJDUMP NAMES ${CMAKE_OBJDUMP} objdump REQUIRED)
  list(JOIN KEYFOLD_LANGUAGES "," keyfold_package_languages)
  keyfold_add_script_test(unpacked_session SUITE package RUNS_TARGET_PROGRAMS
    COMMAND bash "${PROJECT_SOURCE_DIR}/tests/packaging/unpacked_session.sh"
            "${KEYFOLD_PACKAGE_FILE}" "${keyfold_package_system}" "${KEYFOLD_PACKAGE_OBJDUMP}"
            "${keyfold_package_languages}" ${keyfold_package_runner})
  set_tests_properties(package.unpacked_session PROPERTIES FIXTURES_REQUIRED keyfold_package
    TIMEOUT 600 RESOURCE_LOCK keyfold_package)
  # The README's one command (scripts/package.sh) from fresh trees of its
  # own, as on a fresh clone; a sanitizer tree has the plain build's.
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    keyfold_add_script_test(script SUITE package RUNS_TARGET_PROGRAMS
      COMMAND bash "${PROJECT_SOURCE_DIR}/tests/packaging/package_script.sh"
              "${CMAKE_BINARY_DIR}/package-script-trees" "${keyfold_package_system}" "${KEYFOLD_PACKAGE_OBJDUMP}"
              "${keyfold_package_languages}" ${keyfold_package_runner})
    set_tests_properties(package.script PROPERTIES TIMEOUT 900)
  endif()
  if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    # Nothing of this tree runs here (32-bit Windows); the archive is made
    # from the windows-x64 tree.
    set_tests_properties(package.build package.unpacked_session PROPERTIES DISABLED TRUE)
    if(TEST package.script)
      set_tests_properties(package.script PROPERTIES DISABLED TRUE)
    endif()
  endif()
endif()
