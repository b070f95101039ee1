#include "keyfold-host/output_files.h"

#include <system_error>

#include "hostkit/path_rules.h"
#include "keyfold-host/options.h"

namespace keyfold_host {
namespace fs = std::filesystem;
using hostkit::paths::FromFileSystem;

namespace {

// `path` made absolute with every link in it resolved, as far as it exists.
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  fs::path resolved = fs::weakly_canonical(absolute, error);
  return (error ? absolute : resolved).lexically_normal();
}

}  // namespace

std::optional<std::string> WhyNotAnOutputFile(const std::string& what, const fs::path& file,
                                              const fs::path& userFolder, const fs::path& pluginFolder) {
  const std::string named = what + " " + FromFileSystem(file);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (fs::is_directory(status)) return named + " is a folder";
  const fs::path resolved = Resolved(file);
  if (InsideFolder(resolved, Resolved(userFolder))) {
    return named + " is inside the user folder " + FromFileSystem(userFolder) +
           ", whose files it could overwrite; write it elsewhere";
  }
  if (InsideFolder(resolved, Resolved(pluginFolder))) {
    return named + " is inside the plug-in's folder " + FromFileSystem(pluginFolder) +
           ", whose library and resources it could overwrite; write it elsewhere";
  }
  if (fs::is_regular_file(status) && fs::hard_link_count(file, error) > 1 && !error) {
    return named + " is a file with more than one name (a hard link), whose other names would change with it; "
                   "write it elsewhere";
  }
  return std::nullopt;
}

}  // namespace keyfold_host
