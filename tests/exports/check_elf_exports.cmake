# Fails unless the ELF library LIBRARY defines c4d_main and no other symbol in
# its dynamic symbol table. Run with -DNM=<nm> -DLIBRARY=<file> -P.
execute_process(
  COMMAND "${NM}" -D --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${LIBRARY}: ${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(defined)
foreach(line IN LISTS lines)
  # "<address> <type> <name>"
  if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
    list(APPEND defined "${CMAKE_MATCH_1}")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "unexpected line from ${NM}: ${line}")
  endif()
endforeach()

if(NOT defined STREQUAL "c4d_main")
  message(FATAL_ERROR "dynamic symbols defined by ${LIBRARY}: [${defined}]; expected c4d_main alone")
endif()
message(STATUS "${LIBRARY} defines c4d_main alone")
