# Makes one CTest test of each scenario of the plain-C host, by the list the
# program gives (independent_host --list), when CTest runs: included through
# the tests folder's TEST_INCLUDE_FILES, after the include file made by
# tests/CMakeLists.txt has set
#   scenario_settings  that file itself
#   scenario_program   the program
#   scenario_emulator  what runs it on this machine (empty when it runs as it is)
#   scenario_library   the plug-in library each scenario loads
#   scenario_folder    the folder the tests run in
#   scenario_labels    their labels
#   scenario_tests     the file the tests are written to, kept until the
#                      program is built again
# The program is listed again only when it, or what the tests are made
# with, has changed since, not at every run of CTest: under an emulator
# each start costs time.
if(NOT EXISTS "${scenario_program}")
  add_test(independent_host.NOT_BUILT independent_host.NOT_BUILT)
  set_tests_properties(independent_host.NOT_BUILT PROPERTIES LABELS "${scenario_labels}")
  return()
endif()

if(NOT EXISTS "${scenario_tests}" OR "${scenario_program}" IS_NEWER_THAN "${scenario_tests}"
   OR "${scenario_settings}" IS_NEWER_THAN "${scenario_tests}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${scenario_tests}")
  execute_process(
    COMMAND ${scenario_emulator} "${scenario_program}" --list
    WORKING_DIRECTORY "${scenario_folder}"
    TIMEOUT 300
    OUTPUT_VARIABLE listed
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Listing the scenarios failed (${status}): ${scenario_emulator} "
                        "${scenario_program} --list\n${listed}${errors}")
  endif()
  # A Windows program ends its lines with CR LF.
  string(REPLACE "\r" "" listed "${listed}")
  string(REPLACE "\n" ";" scenarios "${listed}")
  set(tests "")
  foreach(scenario IN LISTS scenarios)
    if(scenario STREQUAL "")
      continue()
    endif()
    if(NOT scenario MATCHES "^[a-z0-9-]+$")
      message(FATAL_ERROR "${scenario_program} --list gave \"${scenario}\", not a scenario's name")
    endif()
    set(command "")
    foreach(word IN LISTS scenario_emulator ITEMS "${scenario_program}" "${scenario}" "${scenario_library}")
      string(APPEND command " [==[${word}]==]")
    endforeach()
    string(APPEND tests
      "add_test([==[independent_host.${scenario}]==]${command})\n"
      "set_tests_properties([==[independent_host.${scenario}]==] PROPERTIES\n"
      "  LABELS [==[${scenario_labels}]==] WORKING_DIRECTORY [==[${scenario_folder}]==])\n")
  endforeach()
  if(tests STREQUAL "")
    message(FATAL_ERROR "${scenario_program} --list gave no scenario")
  endif()
  file(WRITE "${scenario_tests}" "${tests}")
endif()
include("${scenario_tests}")
