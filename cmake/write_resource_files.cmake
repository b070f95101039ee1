# Writes resource files from their templates with the ids the C headers
# define (cmake -DJOB=<file> -P write_resource_files.cmake; the job file,
# written by keyfold_write_resource_files in ResourceFiles.cmake, sets
# templates, files, headers, compiler, compiler_flags and include_folder).
#
# Each @NAME@ of a template is replaced by the value of the macro NAME, as
# the target's C preprocessor expands it with the headers included. Every
# name must be a macro of theirs whose value is a plain number: a name that
# is not, or a misspelt one, stops the build naming the template and the
# name, instead of leaving an empty id in a file the host reads.
include("${JOB}")
list(JOIN headers " and " header_names)

set(names "")
foreach(template IN LISTS templates)
  file(READ "${template}" text)
  string(REGEX MATCHALL "@[A-Za-z_][A-Za-z0-9_]*@" placeholders "${text}")
  foreach(placeholder IN LISTS placeholders)
    string(REPLACE "@" "" name "${placeholder}")
    list(APPEND names "${name}")
    list(APPEND templates_of_${name} "${template}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)

# One line per name: the name as a string, which the preprocessor leaves
# as it is, and the name itself, which it expands.
set(probe "${JOB}.c")
set(probe_text "")
foreach(header IN LISTS headers)
  string(APPEND probe_text "#include \"${header}\"\n")
endforeach()
string(APPEND probe_text "#define KEYFOLD_RESOURCE_ID(name) keyfold_resource_id #name name\n")
foreach(name IN LISTS names)
  string(APPEND probe_text "KEYFOLD_RESOURCE_ID(${name})\n")
endforeach()
file(WRITE "${probe}" "${probe_text}")
execute_process(
  COMMAND "${compiler}" ${compiler_flags} -E -P "-I${include_folder}" -x c "${probe}"
  OUTPUT_VARIABLE expanded
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The C preprocessor (${compiler}) could not read ${header_names}:\n${errors}")
endif()

string(REGEX MATCHALL "keyfold_resource_id \"[A-Za-z0-9_]+\" [^\n]*" lines "${expanded}")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^keyfold_resource_id \"([A-Za-z0-9_]+)\" (.*)$" ignored "${line}")
  set(name "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" value)
  if(NOT value MATCHES "^[0-9]+$")
    list(REMOVE_DUPLICATES templates_of_${name})
    list(JOIN templates_of_${name} ", " where)
    message(FATAL_ERROR "${where}: @${name}@ is no id of ${header_names} "
                        "(the preprocessor makes it \"${value}\", not a number)")
  endif()
  set(${name} "${value}")
  set(found_${name} TRUE)
endforeach()
foreach(name IN LISTS names)
  if(NOT found_${name})
    message(FATAL_ERROR "The C preprocessor gave no value for @${name}@")
  endif()
endforeach()

foreach(template file IN ZIP_LISTS templates files)
  configure_file("${template}" "${file}" @ONLY)
  # configure_file leaves a file that has not changed as it was; the step
  # has been done all the same.
  file(TOUCH_NOCREATE "${file}")
endforeach()
