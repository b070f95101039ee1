#include "tests/hostkit/disk_model.h"

#include <algorithm>
#include <functional>

#include "hostkit/path_rules.h"
#include "tests/support/temp_folder.h"

namespace keyfold_test {
namespace fs = std::filesystem;

DiskModel::DiskModel(const fs::path& root) : root_(fs::absolute(root).lexically_normal()) { Scan(root_); }

int DiskModel::NewNode(bool folder) {
  Node node;
  node.folder = folder;
  nodes_.push_back(std::move(node));
  return static_cast<int>(nodes_.size() - 1);
}

int DiskModel::Scan(const fs::path& path) {
  if (!fs::is_directory(fs::symlink_status(path))) {
    const int node = NewNode(false);
    nodes_[node].shown = nodes_[node].kept = ReadBytes(path);
    return node;
  }
  const int node = NewNode(true);
  for (const auto& entry : fs::directory_iterator(path)) {
    const std::string name = hostkit::paths::FromFileSystem(entry.path().filename());
    const int child = Scan(entry.path());
    nodes_[node].shownNames[name] = nodes_[node].keptNames[name] = child;
  }
  return node;
}

int DiskModel::ParentOf(const std::string& text, std::string& name) const {
  fs::path path = hostkit::paths::ToFileSystem(text).lexically_normal();
  const fs::path relative = path.lexically_relative(root_);
  if (relative.empty() || *relative.begin() == "..") return -1;
  int node = 0;
  std::vector<fs::path> parts(relative.begin(), relative.end());
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  if (parts.empty() || parts.front() == ".") return -1;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const auto found = nodes_[node].shownNames.find(hostkit::paths::FromFileSystem(parts[i]));
    if (found == nodes_[node].shownNames.end() || !nodes_[found->second].folder) return -1;
    node = found->second;
  }
  name = hostkit::paths::FromFileSystem(parts.back());
  return node;
}

int DiskModel::Find(const std::string& path) const {
  const fs::path relative = hostkit::paths::ToFileSystem(path).lexically_normal().lexically_relative(root_);
  if (relative == ".") return 0;
  std::string name;
  const int parent = ParentOf(path, name);
  if (parent < 0) return -1;
  const auto found = nodes_[parent].shownNames.find(name);
  return found == nodes_[parent].shownNames.end() ? -1 : found->second;
}

void DiskModel::Open(std::int64_t handle, const std::string& path, bool creates, bool folder) {
  int node = Find(path);
  if (node < 0 && creates && !folder) {
    std::string name;
    const int parent = ParentOf(path, name);
    if (parent < 0) return;
    node = NewNode(false);
    nodes_[parent].shownNames[name] = node;
  }
  if (node >= 0) open_[handle] = {node, 0};
}

void DiskModel::Move(const std::string& from, const std::string& to, bool writtenThrough) {
  std::string fromName, toName;
  const int fromParent = ParentOf(from, fromName), toParent = ParentOf(to, toName);
  if (fromParent < 0 || toParent < 0) return;
  const auto found = nodes_[fromParent].shownNames.find(fromName);
  if (found == nodes_[fromParent].shownNames.end()) return;
  const int node = found->second;
  nodes_[fromParent].shownNames.erase(found);
  nodes_[toParent].shownNames[toName] = node;
  if (writtenThrough) {
    nodes_[fromParent].keptNames.erase(fromName);
    nodes_[toParent].keptNames[toName] = node;
  }
}

void DiskModel::Remove(const std::string& path) {
  std::string name;
  const int parent = ParentOf(path, name);
  if (parent >= 0) nodes_[parent].shownNames.erase(name);
}

void DiskModel::Apply(const SystemCall& call) {
  if (call.failed) return;
  const auto write = [&](std::int64_t handle, const std::string& bytes) {
    const auto opened = open_.find(handle);
    if (opened == open_.end()) return;
    std::string& shown = nodes_[opened->second.node].shown;
    shown.resize(std::max(shown.size(), opened->second.offset + bytes.size()));
    shown.replace(opened->second.offset, bytes.size(), bytes);
    opened->second.offset += bytes.size();
  };
  const auto sync = [&](std::int64_t handle) {
    const auto opened = open_.find(handle);
    if (opened == open_.end()) return;
    Node& node = nodes_[opened->second.node];
    if (node.folder) {
      node.keptNames = node.shownNames;
    } else {
      node.kept = node.shown;
    }
  };
  const auto truncate = [&](std::int64_t handle, std::size_t size) {
    const auto opened = open_.find(handle);
    if (opened != open_.end()) nodes_[opened->second.node].shown.resize(size);
  };
  const auto makeFolder = [&](const std::string& path, bool journalled) {
    std::string name;
    const int parent = ParentOf(path, name);
    if (parent < 0) return;
    const int node = NewNode(true);
    nodes_[parent].shownNames[name] = node;
    if (journalled) nodes_[parent].keptNames[name] = node;
  };
#ifdef _WIN32
  const std::string& row = call.row;
  if (row == "CreateFileW") {
    const auto disposition = call.Number(4);
    Open(call.result, call.Text(0), disposition == CREATE_NEW || disposition == OPEN_ALWAYS ||
                                        disposition == CREATE_ALWAYS,
         false);
  }
  if (row == "WriteFile") write(call.Number(0), call.bytes);
  if (row == "FlushFileBuffers") sync(call.Number(0));
  if (row == "SetEndOfFile") {
    const auto opened = open_.find(call.Number(0));
    if (opened != open_.end()) truncate(call.Number(0), opened->second.offset);
  }
  if (row == "MoveFileExW") Move(call.Text(0), call.Text(1), (call.Number(2) & MOVEFILE_WRITE_THROUGH) != 0);
  if (row == "DeleteFileW" || row == "RemoveDirectoryW") Remove(call.Text(0));
  if (row == "CreateDirectoryW") makeFolder(call.Text(0), true);
  if (row == "CloseHandle") open_.erase(call.Number(0));
#else
  const std::string& row = call.row;
  if (row == "open") {
    const auto flags = call.Number(1);
    Open(call.result, call.Text(0), (flags & O_CREAT) != 0, (flags & O_DIRECTORY) != 0);
  }
  if (row == "write") write(call.Number(0), call.bytes);
  if (row == "fsync") sync(call.Number(0));
  if (row == "ftruncate") truncate(call.Number(0), static_cast<std::size_t>(call.Number(1)));
  if (row == "rename") Move(call.Text(0), call.Text(1), false);
  if (row == "renameat2") Move(call.Text(1), call.Text(3), false);
  if (row == "link") {
    std::string name;
    const int node = Find(call.Text(0)), parent = ParentOf(call.Text(1), name);
    if (node >= 0 && parent >= 0) nodes_[parent].shownNames[name] = node;
  }
  if (row == "unlink" || row == "rmdir") Remove(call.Text(0));
  if (row == "mkdir") makeFolder(call.Text(0), false);
  if (row == "close") open_.erase(call.Number(0));
#endif
}

void DiskModel::ApplyAll(const std::vector<SystemCall>& calls, std::size_t count) {
  for (std::size_t i = 0; i < count && i < calls.size(); ++i) Apply(calls[i]);
}

void DiskModel::WriteKept(const fs::path& folder) const {
  const std::function<void(int, const fs::path&)> write = [&](int node, const fs::path& at) {
    if (!nodes_[node].folder) {
      WriteBytes(at, nodes_[node].kept);
      return;
    }
    fs::create_directories(at);
    for (const auto& [name, child] : nodes_[node].keptNames) write(child, at / hostkit::paths::ToFileSystem(name));
  };
  write(0, folder);
}

}  // namespace keyfold_test
