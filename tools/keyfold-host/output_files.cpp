#include "keyfold-host/output_files.h"

#include <system_error>

#include "hostkit/path_rules.h"
#include "keyfold-host/platform.h"

namespace keyfold_host {
namespace fs = std::filesystem;
using hostkit::paths::FromFileSystem;

namespace {

// Equal under the platform's path rules.
bool SamePart(const fs::path& a, const fs::path& b) {
  return hostkit::paths::Equal(FromFileSystem(a), FromFileSystem(b));
}

// A Windows path in the "\\?\" or "\\.\" form, which the system takes as
// it stands and std::filesystem with mingw cannot make absolute or resolve
// (it reads "\\?" as a server's name).
bool Verbatim(const fs::path& path) {
  const std::string text = FromFileSystem(path);
  return hostkit::kPlatformPathStyle == hostkit::PathStyle::kWindows &&
         (text.starts_with("\\\\?\\") || text.starts_with("\\\\.\\"));
}

fs::path Absolute(const fs::path& path) {
  if (path.is_absolute() || Verbatim(path)) return path;
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute;
}

// `path` made absolute with every link in it resolved, as far as it exists.
fs::path Resolved(const fs::path& path) {
  const fs::path absolute = Absolute(path);
  if (Verbatim(path)) return absolute;
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(absolute, error);
  return (error ? absolute : resolved).lexically_normal();
}

// The identities of what `path` names and of every folder above it, as
// far as they exist, innermost first. Taken for two spellings of the path:
// as written (the system resolves ".." after a link itself, and a Windows
// "\\?\" path is taken as it stands) and with its links resolved (a link
// to a file inside a folder has that folder above it, not the link's own).
// Each step up is asked of the system, so a bind mount of a folder, which
// is that folder, is found wherever it is mounted.
std::vector<FileIdentity> IdentitiesAbove(const fs::path& path) {
  std::vector<FileIdentity> found;
  for (const fs::path& spelling : {Absolute(path), Resolved(path)}) {
    for (fs::path at = spelling;; at = at.parent_path()) {
      if (const auto file = FindFile(at); file && file->kind != FoundFile::Kind::kOther) {
        found.push_back(file->identity);
      }
      if (at == at.parent_path() || at.parent_path().empty()) break;
    }
  }
  return found;
}

bool Holds(const std::vector<FileIdentity>& identities, const FileIdentity& identity) {
  for (const FileIdentity& each : identities) {
    if (each == identity) return true;
  }
  return false;
}

// The identity of the folder `folder`, when it is one.
std::optional<FileIdentity> FolderIdentity(const fs::path& folder) {
  const auto found = FindFile(folder);
  if (!found || found->kind != FoundFile::Kind::kFolder) return std::nullopt;
  return found->identity;
}

bool InsideByIdentity(const std::vector<FileIdentity>& above, const fs::path& folder) {
  const auto identity = FolderIdentity(folder);
  return identity && Holds(above, *identity);
}

}  // namespace

bool InsideFolder(const fs::path& file, const fs::path& folder) {
  const fs::path f = file.lexically_normal(), d = folder.lexically_normal();
  if (!SamePart(f.root_name(), d.root_name())) return false;
  const fs::path fRelative = f.relative_path();  // the iterators below point into it
  auto fi = fRelative.begin(), fe = fRelative.end();
  const fs::path dRelative = d.relative_path();
  for (const fs::path& part : dRelative) {
    if (part.empty()) continue;  // the empty last part of "a/b/"
    if (fi == fe || !SamePart(*fi, part)) return false;
    ++fi;
  }
  return true;
}

bool IsOrIsInside(const fs::path& path, const fs::path& folder) {
  return InsideFolder(Resolved(path), Resolved(folder)) || InsideByIdentity(IdentitiesAbove(path), folder);
}

std::optional<std::string> WhyNotAnOutputFile(const std::string& what, const fs::path& file, const HostFiles& owned) {
  const std::string named = what + " " + FromFileSystem(file);
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  const auto found = FindFile(file);
  if (fs::is_directory(status) || (found && found->kind == FoundFile::Kind::kFolder)) return named + " is a folder";
  // By spelling first, which also holds for folders not made yet, then by
  // what the file and the folders above it are.
  const fs::path resolved = Resolved(file);
  const std::vector<FileIdentity> above = IdentitiesAbove(file);
  const auto inside = [&](const fs::path& folder) {
    return InsideFolder(resolved, Resolved(folder)) || InsideByIdentity(above, folder);
  };
  if (inside(owned.userFolder)) {
    return named + " is inside the user folder " + FromFileSystem(owned.userFolder) +
           ", whose files it could overwrite; write it elsewhere";
  }
  if (inside(owned.pluginFolder)) {
    return named + " is inside the plug-in's folder " + FromFileSystem(owned.pluginFolder) +
           ", whose library and resources it could overwrite; write it elsewhere";
  }
  if (found && found->kind == FoundFile::Kind::kRegular) {
    for (const fs::path& own : owned.files) {
      const auto theirs = FindFile(own);
      if (theirs && theirs->kind == FoundFile::Kind::kRegular && theirs->identity == found->identity) {
        return named + " is " + FromFileSystem(own) + ", a file of this session's own; write it elsewhere";
      }
    }
  }
  if (fs::is_regular_file(status) && fs::hard_link_count(file, error) > 1 && !error) {
    return named + " is a file with more than one name (a hard link), whose other names would change with it; "
                   "write it elsewhere";
  }
  return std::nullopt;
}

}  // namespace keyfold_host
