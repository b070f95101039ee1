/*
 * Swaps a leading ~ for the home folder the environment names: "~/a" with HOME=/home/u gives
 * "/home/u/a", while "~x/a" or an unset variable leaves the path unchanged.
 */
#include "standin/home_folder.h"

#include <cstdlib>

namespace standin {
namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

}  // namespace

std::string ExpandHome(const std::string& path) {
  if (path.empty() || path[0] != '~' || (path.size() > 1 && !IsSeparator(path[1]))) return path;
#ifdef _WIN32
  const char* home = std::getenv("USERPROFILE");
#else
  const char* home = std::getenv("HOME");
#endif
  if (home == nullptr || *home == '\0') return path;
  return std::string(home) + path.substr(1);
}

}  // namespace standin
