// The floor of every sub-menu build: the names in a folder, by the plainest
// iteration the platform has (opendir/readdir), each kept in a
// std::vector<std::string>, sorted as the host sorts a listing
// (hostkit/name_order.h). No host, no path values, no per-entry questions
// beyond what readdir answers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace keyfold_bench {

// Every entry of `folder` but "." and "..", in the order a file manager
// shows them (hostkit::NameOrder); empty when the folder cannot be read.
std::vector<std::string> ListNames(const std::filesystem::path& folder);

}  // namespace keyfold_bench
