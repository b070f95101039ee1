# keyfold_contract: the contract between the plug-in and any host, the
# interface table (host/host_interface.h) and the numbers both sides share
# (command/shortcuts_ids.h, res/resource_ids.h), named from the checkout's
# root as the plug-in names them; the tests' own headers ("tests/...") are
# named from there too. A tree of its own inside the build (the console
# tests under Wine) includes this file as the main tree does.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH keyfold_checkout)
add_library(keyfold_contract INTERFACE)
target_include_directories(keyfold_contract INTERFACE "${keyfold_checkout}")
