# GoogleTest is built from the source Debian ships in libgtest-dev, inside each
# build tree, so every target (native, 32-bit, Windows) builds the same tests
# with its own compiler. gmock is not used.
set(KEYFOLD_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
if(NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory("${KEYFOLD_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
endif()
include(GoogleTest)

# Whether this tree's test programs can run on the build machine: natively,
# or through the emulator that the toolchain file names (qemu for 32-bit
# Linux, Wine for 64-bit Windows). A tree for which there is neither
# (32-bit Windows) still builds its test programs, so that they are known to
# compile for that target, and lists each in CTest as disabled: CTest then
# shows them as not run instead of failing on a program it cannot start.
if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
  set(KEYFOLD_TESTS_RUNNABLE ON)
else()
  set(KEYFOLD_TESTS_RUNNABLE OFF)
  message(STATUS "Keyfold: no way to run ${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR} "
                 "programs here; the test programs are built, not run")
endif()

# The test catalogue (tests/README.md): every test is named
# <suite>.<what it checks> and labelled with its suite, so that
# `ctest -L <suite>` runs one suite alone; further labels name an area that
# cuts across suites. What runs a Windows program here runs it under Wine.
if(WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(KEYFOLD_EMULATOR_LABEL wine)
else()
  set(KEYFOLD_EMULATOR_LABEL "")
endif()
# The functions below also register tests of folders outside tests/ (the
# archive's, cmake/Packaging.cmake), which do not see this folder's
# variables.
set_property(GLOBAL PROPERTY KEYFOLD_TESTS_RUNNABLE ${KEYFOLD_TESTS_RUNNABLE})
set_property(GLOBAL PROPERTY KEYFOLD_EMULATOR_LABEL "${KEYFOLD_EMULATOR_LABEL}")

# Every test has a time limit, so that one that hangs fails instead of
# holding the run: the waits inside the tests give up within seconds (a
# program run by the end-to-end fixture, a wait at a pseudo-terminal), and
# these limits catch whatever waits without one. A test that takes longer
# by design says so with TIMEOUT.
set(KEYFOLD_TEST_TIMEOUT 180)
set(KEYFOLD_SCRIPT_TEST_TIMEOUT 300)
set_property(GLOBAL PROPERTY KEYFOLD_TEST_TIMEOUT ${KEYFOLD_TEST_TIMEOUT})
set_property(GLOBAL PROPERTY KEYFOLD_SCRIPT_TEST_TIMEOUT ${KEYFOLD_SCRIPT_TEST_TIMEOUT})

# keyfold_add_test(<program> SUITE <suite> SOURCES <files...>
#                  [LIBRARIES <targets...>] [LABELS <labels...>] [TIMEOUT <seconds>])
# Builds a GoogleTest program on the test support library (the target
# keyfold_test_support, which also names the include folders) and registers
# its tests with CTest as <suite>.<GoogleTest suite>.<case>, labelled with
# the suite, the emulator's label and LABELS. Tests are listed
# when CTest runs (through the emulator, if any), not at configure or build
# time, so a tree whose programs need an emulator configures and builds
# without one; if the emulator is missing when CTest runs, the listing fails
# with the emulator's message and CTest reports the error.
function(keyfold_add_test name)
  cmake_parse_arguments(arg "" "SUITE;TIMEOUT" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  if(NOT arg_TIMEOUT)
    get_property(arg_TIMEOUT GLOBAL PROPERTY KEYFOLD_TEST_TIMEOUT)
  endif()
  if(NOT arg_SUITE)
    message(FATAL_ERROR "keyfold_add_test(${name}): SUITE is required")
  endif()
  get_property(runnable GLOBAL PROPERTY KEYFOLD_TESTS_RUNNABLE)
  get_property(emulator_label GLOBAL PROPERTY KEYFOLD_EMULATOR_LABEL)
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} keyfold_test_support keyfold_warnings GTest::gtest GTest::gtest_main)
  set(labels ${arg_SUITE} ${emulator_label} ${arg_LABELS})
  list(REMOVE_DUPLICATES labels)
  if(runnable)
    # A listed test takes each property value as one word, and CTest adds
    # the labels of each LABELS it is given to those it has.
    set(label_properties "")
    foreach(label IN LISTS labels)
      list(APPEND label_properties LABELS ${label})
    endforeach()
    # Listing under an emulator may first have to set the emulator up (Wine
    # makes its prefix on first use, which takes a while on a busy machine).
    gtest_discover_tests(${name} TEST_PREFIX "${arg_SUITE}." PROPERTIES ${label_properties} TIMEOUT ${arg_TIMEOUT}
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300)
  else()
    add_test(NAME ${arg_SUITE}.${name} COMMAND ${name})
    set_tests_properties(${arg_SUITE}.${name} PROPERTIES DISABLED TRUE LABELS "${labels}")
  endif()
endfunction()

# keyfold_add_script_test(<name> SUITE <suite> [RUNS_TARGET_PROGRAMS]
#                         [LABELS <labels...>] [TIMEOUT <seconds>] COMMAND <command...>)
# Registers a test that is not a GoogleTest program (a script, a check of a
# built file) as <suite>.<name>. RUNS_TARGET_PROGRAMS: the command starts
# programs built for this tree's target, so it runs where they can run and
# is labelled as they are run (under Wine).
function(keyfold_add_script_test name)
  cmake_parse_arguments(arg "RUNS_TARGET_PROGRAMS" "SUITE;TIMEOUT" "LABELS;COMMAND" ${ARGN})
  if(NOT arg_TIMEOUT)
    get_property(arg_TIMEOUT GLOBAL PROPERTY KEYFOLD_SCRIPT_TEST_TIMEOUT)
  endif()
  if(NOT arg_SUITE)
    message(FATAL_ERROR "keyfold_add_script_test(${name}): SUITE is required")
  endif()
  get_property(runnable GLOBAL PROPERTY KEYFOLD_TESTS_RUNNABLE)
  get_property(emulator_label GLOBAL PROPERTY KEYFOLD_EMULATOR_LABEL)
  set(labels ${arg_SUITE} ${arg_LABELS})
  add_test(NAME ${arg_SUITE}.${name} COMMAND ${arg_COMMAND})
  if(arg_RUNS_TARGET_PROGRAMS)
    list(APPEND labels ${emulator_label})
    if(NOT runnable)
      set_tests_properties(${arg_SUITE}.${name} PROPERTIES DISABLED TRUE)
    endif()
  endif()
  list(REMOVE_DUPLICATES labels)
  set_tests_properties(${arg_SUITE}.${name} PROPERTIES LABELS "${labels}" TIMEOUT ${arg_TIMEOUT})
endfunction()
