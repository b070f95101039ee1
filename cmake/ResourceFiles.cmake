# Resource files written from templates with the numbers of the C headers
# that define them, so that no id is written down twice. A template names
# an id as @NAME@; the target's C preprocessor gives its value, at build
# time (write_resource_files.cmake), so CMake never parses a header and
# every build, a cross build too, takes the numbers its own compiler sees.

# The headers whose macros a template may name, from the checkout's root.
set(KEYFOLD_RESOURCE_ID_HEADERS res/resource_ids.h host/host_interface.h)

# keyfold_write_resource_files(<variable> <template> <file> [<template> <file>]...
#                              [HEADERS <header>...])
# Adds the build step that writes each <file> from its <template> (relative
# to the current source folder, or absolute), and sets <variable> to the
# files written, for the custom target that is to make them. HEADERS, from
# the checkout's root, are read beside KEYFOLD_RESOURCE_ID_HEADERS.
function(keyfold_write_resource_files variable)
  cmake_parse_arguments(arg "" "" "HEADERS" ${ARGN})
  set(pairs ${arg_UNPARSED_ARGUMENTS})
  list(LENGTH pairs count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "keyfold_write_resource_files: give a template and a file, in pairs")
  endif()
  set(templates "")
  set(files "")
  while(pairs)
    list(POP_FRONT pairs template file)
    cmake_path(ABSOLUTE_PATH template BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND templates "${template}")
    list(APPEND files "${file}")
  endwhile()
  set(header_list ${KEYFOLD_RESOURCE_ID_HEADERS} ${arg_HEADERS})
  set(headers "")
  foreach(header IN LISTS header_list)
    list(APPEND headers "${PROJECT_SOURCE_DIR}/${header}")
  endforeach()

  # What the step runs with, in a file of its own: a list is no safe
  # argument of a custom command. The file changes only when its contents
  # do, so a new configure alone does not write the files again.
  string(MAKE_C_IDENTIFIER "${variable}" job_name)
  set(job "${CMAKE_CURRENT_BINARY_DIR}/${job_name}.resource-job.cmake")
  # The compiler as the target's C sources are compiled: its flags (-m32),
  # and a cross compiler's target and system root where the toolchain
  # names them.
  separate_arguments(compiler_flags NATIVE_COMMAND "${CMAKE_C_FLAGS}")
  if(CMAKE_C_COMPILER_TARGET AND CMAKE_C_COMPILE_OPTIONS_TARGET)
    list(APPEND compiler_flags "${CMAKE_C_COMPILE_OPTIONS_TARGET}${CMAKE_C_COMPILER_TARGET}")
  endif()
  if(CMAKE_SYSROOT AND CMAKE_C_COMPILE_OPTIONS_SYSROOT)
    list(APPEND compiler_flags "${CMAKE_C_COMPILE_OPTIONS_SYSROOT}${CMAKE_SYSROOT}")
  endif()
  set(content "")
  foreach(name IN ITEMS templates files headers compiler_flags)
    string(APPEND content "set(${name}")
    foreach(item IN LISTS ${name})
      string(APPEND content " [==[${item}]==]")
    endforeach()
    string(APPEND content ")\n")
  endforeach()
  string(APPEND content "set(compiler [==[${CMAKE_C_COMPILER}]==])\n"
                        "set(include_folder [==[${PROJECT_SOURCE_DIR}]==])\n")
  file(WRITE "${job}.new" "${content}")
  configure_file("${job}.new" "${job}" COPYONLY)
  file(REMOVE "${job}.new")

  set(script "${PROJECT_SOURCE_DIR}/cmake/write_resource_files.cmake")
  list(JOIN header_list " and " header_names)
  add_custom_command(
    OUTPUT ${files}
    COMMAND "${CMAKE_COMMAND}" "-DJOB=${job}" -P "${script}"
    DEPENDS ${templates} ${headers} "${job}" "${script}"
    COMMENT "Writing resource files with the ids of ${header_names}"
    VERBATIM)
  set(${variable} ${files} PARENT_SCOPE)
endfunction()
