# The plug-in is a loadable module with one export, c4d_main. It is built
# without exceptions and RTTI, hides every symbol but the entry, and lands in
# a plug-in folder laid out as the host finds it:
#   <build>/Keyfold/Keyfold.cdl64 (64-bit) or Keyfold.cdl (32-bit)
#   <build>/Keyfold/res/...
set(KEYFOLD_PLUGIN_DIR "${CMAKE_BINARY_DIR}/Keyfold")

function(keyfold_add_plugin_library target)
  add_library(${target} MODULE)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(suffix ".cdl64")
  else()
    set(suffix ".cdl")
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX "${suffix}"
    OUTPUT_NAME Keyfold
    LIBRARY_OUTPUT_DIRECTORY "${KEYFOLD_PLUGIN_DIR}"
    RUNTIME_OUTPUT_DIRECTORY "${KEYFOLD_PLUGIN_DIR}"
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>
    -Wpedantic)
  target_link_libraries(${target} PRIVATE keyfold_warnings)
  if(WIN32)
    # The host loads the DLL on its own, with no runtime DLL beside it, so
    # the C++ runtime is linked in. The export list names c4d_main
    # undecorated; with stdcall fix-ups off, a 32-bit entry that is not cdecl
    # (its symbol would be _c4d_main@16) fails to link instead of being
    # exported under the plain name with the wrong calling convention.
    target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++ -static
      -Wl,--disable-stdcall-fixup
      "${PROJECT_SOURCE_DIR}/cmake/plugin_exports.def")
  else()
    target_link_options(${target} PRIVATE
      "-Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/plugin_exports.map"
      -Wl,--no-undefined)
  endif()
  if(KEYFOLD_FUZZ_INSTRUMENT)
    # Coverage for libFuzzer; its hooks and the sanitizers' come from the
    # fuzzing program that loads the library, so they may stay undefined
    # (after --no-undefined, which this overrides).
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(${target} PRIVATE -Wl,-z,undefs)
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION Keyfold RUNTIME DESTINATION Keyfold)
endfunction()
