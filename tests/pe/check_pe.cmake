# Checks a Windows PE file as it is shipped:
#   cmake -D OBJDUMP=<objdump> -D LIBRARY=<file> -D MACHINE=<x86-64|i386>
#         [-D KIND=plugin|program] -P check_pe.cmake
# It fails unless
#  - the COFF machine type is the expected one,
#  - for the plug-in DLL (KIND plugin, the default): the export table holds
#    one function, named c4d_main exactly (C linkage, not a C++ or stdcall
#    decorated name; not exported by ordinal alone),
#  - for a program (KIND program, the stand-in host): it is a console
#    program, so its transcript reaches the console or pipe that started it,
#    and it carries an application manifest (the resource RT_MANIFEST, id 1)
#    that declares UTF-8 as its active code page and itself long-path aware,
#  - every DLL it imports is one of Windows' own (no runtime DLL of the
#    compiler, which the host would not find beside the plug-in, and which
#    an unpacked keyfold-host.exe would not find beside itself either).
# Every problem found is printed on a line of its own starting
# "PE check failed: <file>: ".
cmake_minimum_required(VERSION 3.25)

foreach(var OBJDUMP LIBRARY MACHINE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_pe.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT DEFINED KIND)
  set(KIND plugin)
endif()
if(NOT KIND MATCHES "^(plugin|program)$")
  message(FATAL_ERROR "check_pe.cmake: unknown KIND '${KIND}' (plugin or program)")
endif()
if(NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "PE check failed: ${LIBRARY} does not exist")
endif()

set(problems "")

# Machine type, read from the file itself: the offset of the PE signature is
# at 0x3c, and the 16-bit machine field follows the 4-byte signature.
file(READ "${LIBRARY}" dos_header LIMIT 64 HEX)
string(SUBSTRING "${dos_header}" 0 4 mz)
if(NOT mz STREQUAL "4d5a")
  message(FATAL_ERROR "PE check failed: ${LIBRARY} is not a PE file (no MZ header)")
endif()
string(SUBSTRING "${dos_header}" 120 8 offset_hex) # bytes 0x3c..0x3f, little-endian
string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" offset_hex "${offset_hex}")
math(EXPR pe_offset "0x${offset_hex}")
file(READ "${LIBRARY}" pe_header OFFSET ${pe_offset} LIMIT 6 HEX)
string(SUBSTRING "${pe_header}" 0 8 signature)
string(SUBSTRING "${pe_header}" 8 4 machine_hex)
string(REGEX REPLACE "(..)(..)" "\\2\\1" machine_hex "${machine_hex}")
if(NOT signature STREQUAL "50450000")
  message(FATAL_ERROR "PE check failed: ${LIBRARY} has no PE signature")
endif()
set(machine_x86-64 "8664")
set(machine_i386 "014c")
if(NOT DEFINED machine_${MACHINE})
  message(FATAL_ERROR "check_pe.cmake: unknown MACHINE '${MACHINE}' (x86-64 or i386)")
endif()
if(NOT machine_hex STREQUAL machine_${MACHINE})
  list(APPEND problems "machine type is 0x${machine_hex}, not ${MACHINE} (0x${machine_${MACHINE}})")
endif()

execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}"
  OUTPUT_VARIABLE dump ERROR_VARIABLE dump_error RESULT_VARIABLE dump_result)
if(NOT dump_result EQUAL 0)
  message(FATAL_ERROR "PE check failed: ${OBJDUMP} -p could not read ${LIBRARY}: ${dump_error}")
endif()
string(REPLACE ";" "\\;" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")

if(KIND STREQUAL "plugin")
  # Exports: the count of the export address table (every exported function,
  # named or not) and the names of the name pointer table.
  # objdump prints the count under "Number in:" and the table's address,
  # in the same form, under "Table Addresses".
  set(export_count 0)
  set(export_names "")
  set(in_counts OFF)
  set(in_names OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Number in:")
      set(in_counts ON)
    elseif(line MATCHES "^Table Addresses")
      set(in_counts OFF)
    elseif(in_counts AND line MATCHES "^[ \t]*Export Address Table[ \t]+([0-9a-fA-F]+)[ \t]*$")
      math(EXPR export_count "0x${CMAKE_MATCH_1}")
    elseif(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
      set(in_names ON)
    elseif(in_names AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
      list(APPEND export_names "${CMAKE_MATCH_1}")
    elseif(in_names)
      set(in_names OFF)
    endif()
  endforeach()
  if(NOT export_names STREQUAL "c4d_main")
    list(JOIN export_names ", " shown)
    if(shown STREQUAL "")
      set(shown "none")
    endif()
    list(APPEND problems "exports the names ${shown} instead of c4d_main alone")
  endif()
  if(NOT export_count EQUAL 1)
    list(APPEND problems "exports ${export_count} functions, not 1")
  endif()
else()
  # The subsystem: 3 is a console program, 2 a windowed one, which Windows
  # starts detached from the console it was started in.
  set(subsystem "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^Subsystem[ \t]+([0-9a-fA-F]+)")
      math(EXPR subsystem "0x${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT subsystem STREQUAL "3")
    list(APPEND problems "subsystem is ${subsystem}, not 3 (a console program)")
  endif()

  # The manifest, found in the resource tree objdump prints: a type entry,
  # below it a name entry, below that a language entry and its leaf, each
  # level indented two spaces more (type 3, name 5). The leaf's address is
  # relative to the image; the resource section's own address and file
  # offset turn it into a place in the file.
  set(manifest_leaf "")
  set(type "")
  set(name "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-f]+   Entry: ID: 0x([0-9a-f]+)")
      math(EXPR type "0x${CMAKE_MATCH_1}")
      set(name "")
    elseif(line MATCHES "^[0-9a-f]+     Entry: ID: 0x([0-9a-f]+)")
      math(EXPR name "0x${CMAKE_MATCH_1}")
    elseif(line MATCHES "Leaf: Addr: 0x([0-9a-f]+), Size: 0x([0-9a-f]+)" AND type EQUAL 24 AND name EQUAL 1
           AND manifest_leaf STREQUAL "")
      set(manifest_leaf "${CMAKE_MATCH_1};${CMAKE_MATCH_2}")
    elseif(line MATCHES "^Entry 2 ([0-9a-fA-F]+) [0-9a-fA-F]+ Resource Directory")
      math(EXPR resources_address "0x${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(manifest "")
  if(manifest_leaf)
    list(GET manifest_leaf 0 leaf_address)
    list(GET manifest_leaf 1 leaf_size)
    execute_process(COMMAND "${OBJDUMP}" -h "${LIBRARY}" OUTPUT_VARIABLE sections)
    if(sections MATCHES "\\.rsrc +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +([0-9a-f]+)")
      math(EXPR offset "0x${leaf_address} - ${resources_address} + 0x${CMAKE_MATCH_1}")
      math(EXPR size "0x${leaf_size}")
      file(READ "${LIBRARY}" manifest OFFSET ${offset} LIMIT ${size})
    endif()
  endif()
  if(manifest STREQUAL "")
    list(APPEND problems "has no application manifest (RT_MANIFEST, id 1)")
  else()
    if(NOT manifest MATCHES "<activeCodePage[^>]*>[ \t\r\n]*UTF-8[ \t\r\n]*</activeCodePage>")
      list(APPEND problems "its manifest does not declare UTF-8 as its active code page")
    endif()
    if(NOT manifest MATCHES "<longPathAware[^>]*>[ \t\r\n]*true[ \t\r\n]*</longPathAware>")
      list(APPEND problems "its manifest does not declare it long-path aware")
    endif()
  endif()
endif()

# Imports: only DLLs that every Windows installation has.
set(system_dlls
  kernel32.dll ntdll.dll msvcrt.dll ucrtbase.dll user32.dll gdi32.dll
  advapi32.dll shell32.dll shlwapi.dll ole32.dll oleaut32.dll comdlg32.dll comctl32.dll
  version.dll ws2_32.dll windowscodecs.dll)
set(foreign_dlls "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*DLL Name: (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" dll)
    string(TOLOWER "${dll}" dll_lower)
    if(NOT dll_lower IN_LIST system_dlls AND NOT dll_lower MATCHES "^api-ms-win-.*\\.dll$")
      list(APPEND foreign_dlls "${dll}")
    endif()
  endif()
endforeach()
if(foreign_dlls)
  list(JOIN foreign_dlls ", " shown)
  list(APPEND problems "imports DLLs that are not part of Windows: ${shown}")
endif()

# One line per problem, as printed: a FATAL_ERROR message would be wrapped.
if(problems)
  foreach(problem IN LISTS problems)
    message(NOTICE "PE check failed: ${LIBRARY}: ${problem}")
  endforeach()
  message(FATAL_ERROR "PE check failed")
endif()
if(KIND STREQUAL "plugin")
  message(STATUS "PE check passed: ${LIBRARY}: ${MACHINE}, exports c4d_main only, imports Windows DLLs only")
else()
  message(STATUS "PE check passed: ${LIBRARY}: ${MACHINE}, a console program, UTF-8 and long paths in its manifest, imports Windows DLLs only")
endif()
