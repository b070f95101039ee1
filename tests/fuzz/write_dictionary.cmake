# Runs PROGRAM and keeps what it prints as OUTPUT; a program that fails
# leaves no dictionary behind (cmake -DPROGRAM=... -DOUTPUT=... -P ...).
execute_process(COMMAND "${PROGRAM}" OUTPUT_VARIABLE printed RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR printed STREQUAL "")
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} printed no dictionary (status ${status})")
endif()
file(WRITE "${OUTPUT}" "${printed}")
