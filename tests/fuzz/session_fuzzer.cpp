// libFuzzer target: an input is a whole session of the plug-in, driven as
// any host might drive it. Each input decodes into steps: entry actions,
// plug-in messages, sub-menu builds, sub-command ids (listed ones, ids far
// beyond the list, negative ones, the restore), dialog input (any bytes as a name, OK,
// Cancel, the close box), question answers, files for the file selector,
// host refusals (FALSE, no value, no memory) and changes to the sets folder.
//
// After every step it checks what a host can see: a hook during which the
// host could not make a path or a text it asked for answers as failed (start
// 0, message -1, no sub-menu, a sub-command FALSE); at most one sub-menu entry
// carries the check mark, and the one that does stands for a file that
// exists; every set the plug-in asks to save, load or copy to is a file in
// the sets folder (a load may also name the file the user chose); and after
// the last end every block of the host's allocator and every host value has
// come back and no file outside the sets folder has changed. A breach aborts,
// so libFuzzer keeps the input.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/plugin_image.h"
#include "command/shortcuts_ids.h"
#include "host/host_interface.h"
#include "hostkit/faults.h"
#include "hostkit/host.h"
#include "hostkit/path_rules.h"
#include "hostkit/queued_user.h"
#include "hostkit/session.h"
#include "hostkit/set_file_format.h"
#include "hostkit/user_folder_layout.h"
#include "res/resource_ids.h"

namespace keyfold_fuzz {
namespace {

namespace fs = std::filesystem;
namespace paths = hostkit::paths;
namespace layout = hostkit::user_folder;

constexpr std::size_t kMaxSteps = 200;

// The functions whose refusal leaves the plug-in without a host value it
// asked for: a hook in which one was refused must answer as failed.
constexpr std::string_view kValueMakers[] = {
    "path.Create", "path.CreateFromText", "path.CreateFromString", "path.Copy",
    "string.Create", "string.CreateFromText", "string.Copy", "file.GetFolder",
};

// The host of the running input, for the trace of a failing one.
const hostkit::Host* currentHost = nullptr;

[[noreturn]] void Fail(const std::string& what) {
  // KEYFOLD_FUZZ_TRACE=1 shows every call between host and plug-in first.
  if (currentHost != nullptr && std::getenv("KEYFOLD_FUZZ_TRACE") != nullptr) {
    for (const hostkit::CallRecord& record : const_cast<hostkit::Host*>(currentHost)->Calls().Records()) {
      std::fprintf(stderr, "%s\n", record.Line().c_str());
    }
  }
  std::fprintf(stderr, "keyfold_fuzz: %s\n", what.c_str());
  std::abort();
}

class Bytes {
 public:
  Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return next_ >= size_; }
  uint8_t Byte() { return next_ < size_ ? data_[next_++] : 0; }
  int32_t Int32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return static_cast<int32_t>(value);
  }
  std::string Text(std::size_t length) {
    length = std::min(length, size_ - std::min(next_, size_));
    std::string text(reinterpret_cast<const char*>(data_ + next_), length);
    next_ += length;
    return text;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

fs::path PluginFile() {
  if (const char* file = std::getenv("KEYFOLD_FUZZ_PLUGIN")) return paths::ToFileSystem(file);
  return KEYFOLD_PLUGIN_FILE;
}

const PluginImage& Image() {
  static const PluginImage image(PluginFile());
  return image;
}

std::string Unquote(std::string_view quoted) {
  std::string text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 2 < quoted.size()) {
      ++i;
      text += quoted[i] == 'n' ? '\n' : quoted[i];
    } else {
      text += quoted[i];
    }
  }
  return text;
}

// With the system's calls, not stdio: a session lays out and reads back a
// dozen files, and a stream's buffer for each is a good part of that work.
void WriteFile(const fs::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot write " + paths::FromFileSystem(file));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write " + paths::FromFileSystem(file));
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

std::string ReadFile(const fs::path& file) {
  std::string bytes;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// In memory where the system offers it: the host flushes every set it
// saves to the disk, which would bound the run by the disk's speed.
fs::path MakeTemporaryFolder() {
  std::error_code error;
  const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = paths::FromFileSystem(base / "keyfold-fuzz-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) Fail("no temporary folder");
  return paths::ToFileSystem(pattern);
}

// Made once per tag: building the factory table is a good part of a
// session's own work, and its bytes never change.
const std::string& SetBytes(const std::string& tag) {
  static std::map<std::string, std::string> made;
  auto [it, added] = made.try_emplace(tag);
  if (added) {
    hostkit::ShortcutTable table = hostkit::ShortcutTable::Factory();
    table.Bind("Ctrl+Alt+Shift+K", "Marker " + tag);
    it->second = hostkit::FormatSetFile(table.Bindings());
  }
  return it->second;
}

// Everything below `root` but the sets folder's content, by the path below
// `root`, for the check that nothing outside the sets folder changes.
std::map<std::string, std::string> OutsideSets(const fs::path& root, const fs::path& sets) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (error) break;
    const fs::path& path = it->path();
    if (path == sets) {
      it.disable_recursion_pending();
      continue;
    }
    files[paths::FromFileSystem(path.lexically_relative(root))] = it->is_directory() ? std::string("<folder>") : ReadFile(path);
  }
  return files;
}

// The user folder of every session of the process, made once: what lies
// outside its sets folder is the same for every input, and each session
// ends by checking that it has not changed, so only the sets folder needs
// making anew. Removed when the process ends.
class UserFolder {
 public:
  UserFolder() : outer_(MakeTemporaryFolder()), user_(outer_ / "user"),
                 sets_(user_ / paths::ToFileSystem(layout::kSetsFolder)),
                 table_(user_ / paths::ToFileSystem(layout::kHostTableFile)) {
    fs::create_directories(sets_);
    fs::create_directories(user_ / paths::ToFileSystem(layout::kPrefsFolder));
    WriteFile(table_, SetBytes("host table"));
    outside_ = OutsideSets(outer_, sets_);
  }
  UserFolder(const UserFolder&) = delete;
  UserFolder& operator=(const UserFolder&) = delete;
  ~UserFolder() {
    std::error_code ignored;
    fs::remove_all(outer_, ignored);
  }

  const fs::path& Outer() const { return outer_; }
  const fs::path& User() const { return user_; }
  const fs::path& Sets() const { return sets_; }
  const fs::path& HostTable() const { return table_; }
  // Everything outside the sets folder as it was laid out.
  const std::map<std::string, std::string>& Outside() const { return outside_; }

  // An empty sets folder, whatever the last session left in it.
  void EmptySets() const {
    std::error_code ignored;
    fs::remove_all(sets_, ignored);
    fs::create_directories(sets_);
  }

 private:
  fs::path outer_;
  fs::path user_;
  fs::path sets_;
  fs::path table_;
  std::map<std::string, std::string> outside_;
};

const UserFolder& Folder() {
  static const UserFolder folder;
  return folder;
}

class FuzzSession {
 public:
  FuzzSession(const uint8_t* data, std::size_t size) : in_(data, size) {
    const UserFolder& folder = Folder();
    outer_ = folder.Outer();
    user_ = folder.User();
    sets_ = folder.Sets();
    setsText_ = paths::FromFileSystem(sets_);
    tableText_ = paths::FromFileSystem(folder.HostTable());
    before_ = &folder.Outside();
    folder.EmptySets();
    LayOut(in_.Byte());
  }

  void Run() {
    hostkit::HostOptions options;
    options.folderOrder = hostkit::FolderOrder::kByName;
    // Each queued OK on an unusable name is a close the dialog rightly
    // refuses, so the host gives up only after more refusals than the input
    // can queue: then backing out with Cancel has failed too.
    options.maxRefusedCloses = static_cast<int>(kMaxSteps) + 2;
    hostkit::Host host(user_, PluginFile().parent_path(), user_person_, options);
    hostkit::Session session(host, PluginFile());
    if (!session.Load()) Fail("the plug-in does not load: " + session.Library().Error());
    host_ = &host;
    session_ = &session;
    currentHost = &host;
    for (std::size_t step = 0; step < kMaxSteps && !in_.Empty(); ++step) {
      Step(in_.Byte());
      CheckRequests();
    }
    // The host's shutdown: the commands go, then every start is ended.
    host.Faults().Clear();
    if (starts_ > 0) {
      session.DestroyCommands();
      while (starts_ > 0) End();
    }
    session.Unload();
    CheckRequests();
    for (const std::string& line : host.Accounts().Imbalances()) Fail("after the last end: " + line);
    for (const std::string& line : host.Problems()) Fail("interface rule broken: " + line);
    if (OutsideSets(outer_, sets_) != *before_) Fail("a file outside the sets folder changed");
    currentHost = nullptr;
  }

 private:
  void LayOut(uint8_t choice) {
    WriteFile(sets_ / paths::ToFileSystem(layout::kStandardSetName), SetBytes("standard"));
    if (choice & 1) WriteFile(sets_ / paths::ToFileSystem(layout::kStartupSetName), SetBytes("startup"));
    WriteFile(sets_ / "alpha.shortcut", SetBytes("alpha"));
    WriteFile(sets_ / "beta.shortcut", SetBytes("beta"));
    if (choice & 2) WriteFile(sets_ / "dots.in.name.shortcut", SetBytes("dots"));
    if (choice & 4) WriteFile(sets_ / "\xc3\xbcnicode.shortcut", SetBytes("unicode"));
    if (choice & 8) WriteFile(sets_ / "broken.shortcut", "KEYFOLD-SHORTCUTS 1\n");
    if (choice & 16) WriteFile(sets_ / ".hidden.shortcut", SetBytes("hidden"));
    if (choice & 32) fs::create_directories(sets_ / "folder.shortcut");
    if (choice & 64) WriteFile(sets_ / "notes.txt", "not a set\n");
    // Previous versions, so that the restore and the offer after a failed
    // load are reached without a save first; the broken set's can be loaded.
    if (choice & 128) {
      WriteFile(sets_ / "alpha.shortcut.previous", SetBytes("alpha previous"));
      WriteFile(sets_ / (std::string(layout::kStandardSetName) + ".previous"), SetBytes("standard previous"));
      if (choice & 8) WriteFile(sets_ / "broken.shortcut.previous", SetBytes("broken previous"));
    }
  }

  bool Registered() const { return host_->Commands().Find(PLUGIN_ID_SHORTCUTS) != nullptr; }

  void End() {
    if (session_->End() != 1) Fail("action 3 did not answer 1");
    --starts_;
  }

  void Step(uint8_t op) {
    switch (op % 16) {
      case 0: {  // KF_ACTION_INIT
        if (refused_) return;  // a host drives no further after a refusal
        const int32_t answer = session_->Init();
        if (answer == -3) {
          refused_ = true;
          return;
        }
        if (answer != 1) Fail("action 1 answered " + std::to_string(answer));
        ++starts_;
        return;
      }
      case 1: {  // KF_ACTION_START
        if (starts_ == 0 || refused_) return;
        const int64_t refusedBefore = ValuesRefused();
        const int32_t answer = session_->Start();
        if (answer != 0 && answer != 1) Fail("action 2 answered " + std::to_string(answer));
        if (answer == 1 && ValuesRefused() > refusedBefore) Fail("a start without a value it asked for answered 1");
        return;
      }
      case 2:  // KF_ACTION_END, paired with an earlier KF_ACTION_INIT
        if (starts_ == 0) return;
        if (starts_ == 1) session_->DestroyCommands();
        End();
        return;
      case 3: {  // actions without a start or an end
        static const int32_t actions[] = {KF_ACTION_QUERY, 0, 5, 7, -1, 8, INT_MIN, INT_MAX};
        const int32_t action = actions[in_.Byte() % 8];
        const int32_t answer = session_->Main(action);
        if (answer != (action == KF_ACTION_QUERY ? 3 : -1)) Fail("action " + std::to_string(action) + " answered " + std::to_string(answer));
        return;
      }
      case 4: {  // a plug-in message
        if (starts_ == 0 || refused_) return;
        static const int32_t ids[] = {KF_MSG_INIT_RESOURCES,     KF_MSG_RELOAD_STARTUP_SET,
                                      KF_MSG_RELOAD_STARTUP_SET, KF_MSG_INIT_RESOURCES,
                                      0, 2, 1000, 1002};
        const uint8_t pick = in_.Byte();
        const int32_t id = pick >= 248 ? in_.Int32() : ids[pick % 8];
        const int64_t refusedBefore = ValuesRefused();
        const int32_t answer = session_->Message(id);
        if (answer != 1 && answer != -1) Fail("action 6 answered " + std::to_string(answer));
        if (answer == 1 && ValuesRefused() > refusedBefore) {
          Fail("message " + std::to_string(id) + " without a value it asked for answered 1");
        }
        return;
      }
      case 5: {
        if (!Registered()) return;
        const int64_t refusedBefore = ValuesRefused();
        const hostkit::SubMenu menu = host_->Commands().BuildSubMenu(PLUGIN_ID_SHORTCUTS);
        if (menu.built && ValuesRefused() > refusedBefore) Fail("a sub-menu built without a value it asked for");
        CheckMenu(menu);
        return;
      }
      case 6: {
        if (!Registered()) return;
        const int32_t id = SubCommandId();
        const int64_t refusedBefore = ValuesRefused();
        const KfBool answer = host_->Commands().RunSubCommand(PLUGIN_ID_SHORTCUTS, id);
        if (answer != 0 && answer != 1) Fail("RunSubCommand answered " + std::to_string(answer));
        if (answer == 1 && ValuesRefused() > refusedBefore) {
          Fail("sub-command " + std::to_string(id) + " without a value it asked for answered 1");
        }
        return;
      }
      case 7:
        user_person_.dialog.push_back({hostkit::DialogAction::Kind::kType, EDIT_SET_NAME, Name()});
        return;
      case 8:
        user_person_.dialog.push_back({hostkit::DialogAction::Kind::kPress, KF_COMMAND_OK, {}});
        return;
      case 9:
        user_person_.dialog.push_back({hostkit::DialogAction::Kind::kPress, KF_COMMAND_CANCEL, {}});
        return;
      case 10:
        user_person_.dialog.push_back({hostkit::DialogAction::Kind::kCloseWindow, 0, {}});
        return;
      case 11:
        user_person_.answers.push_back((in_.Byte() & 1) != 0);
        return;
      case 12:
        user_person_.files.push_back(ChosenFile(in_.Byte()));
        return;
      case 13: {  // the host says no
        // A function named as in records and plans ("memory.Alloc"), so that
        // an input means the same function however the interface grows. A
        // name that is no function a host may refuse refuses nothing.
        const std::string function = in_.Text(in_.Byte());
        const uint8_t how = in_.Byte();
        const std::vector<std::string>& refusable = hostkit::FunctionsAnyHostMayRefuse();
        if (std::find(refusable.begin(), refusable.end(), function) == refusable.end()) return;
        const int64_t n = 1 + (how >> 1) % 8;
        if (how & 1) {
          host_->Faults().RefuseFrom(function, n);
        } else {
          host_->Faults().RefuseCall(function, n);
        }
        return;
      }
      case 14:
        host_->Faults().Clear();
        return;
      case 15:
        ChangeSets(in_.Byte());
        return;
    }
  }

  int32_t SubCommandId() {
    // The restore comes last, so that the earlier entries keep their index.
    static const int32_t named[] = {KF_MENU_SEPARATOR,   999,           SUBID_SAVE_AS,
                                    SUBID_LOAD_FILE,     SUBID_STORE_STARTUP, SUBID_STARTUP,
                                    SUBID_STANDARD,      1005,          SUBID_FIRST_SAVED - 1,
                                    SUBID_FIRST_SAVED,   SUBID_RESTORE_PREVIOUS};
    const uint8_t kind = in_.Byte();
    switch (kind % 6) {
      case 0: return named[in_.Byte() % std::size(named)];
      case 1: return SUBID_FIRST_SAVED + in_.Byte() % 16;
      case 2:
        return SUBID_FIRST_SAVED + (in_.Int32() & 0x7fffffff) % (INT32_MAX - SUBID_FIRST_SAVED);
      case 3: return -1 - (in_.Int32() & 0x7fffffff);
      case 4: return (kind & 8) ? INT32_MAX : INT32_MIN;
      default: return in_.Int32();
    }
  }

  // Up to 249 bytes as they come, or a long run of one byte.
  std::string Name() {
    const uint8_t length = in_.Byte();
    if (length < 250) return in_.Text(length);
    return std::string(static_cast<std::size_t>(length - 249) * 1000, static_cast<char>(in_.Byte()));
  }

  std::optional<std::string> ChosenFile(uint8_t choice) {
    switch (choice % 7) {
      case 0: return paths::FromFileSystem(sets_ / "alpha.shortcut");
      case 1: return paths::FromFileSystem(sets_ / paths::ToFileSystem(layout::kStartupSetName));
      case 2: return paths::FromFileSystem(sets_ / paths::ToFileSystem(layout::kStandardSetName));
      case 3: return paths::FromFileSystem(sets_ / "missing.shortcut");
      case 4: return tableText_;
      case 5: return std::string("relative.shortcut");
      default: return std::nullopt;
    }
  }

  void ChangeSets(uint8_t choice) {
    std::error_code ignored;
    switch (choice % 5) {
      case 0: fs::remove(sets_ / "alpha.shortcut", ignored); break;
      case 1: WriteFile(sets_ / ("added" + std::to_string(choice >> 3) + ".shortcut"), SetBytes("added")); break;
      case 2: fs::remove(sets_ / paths::ToFileSystem(layout::kStartupSetName), ignored); break;
      case 3: fs::remove(sets_ / paths::ToFileSystem(layout::kStandardSetName), ignored); break;
      case 4: WriteFile(sets_ / paths::ToFileSystem(layout::kStandardSetName), SetBytes("standard")); break;
    }
  }

  // How many value-making calls the host has refused so far.
  int64_t ValuesRefused() const {
    int64_t refused = 0;
    for (std::string_view function : kValueMakers) refused += host_->Faults().Refused(function);
    return refused;
  }

  bool InSetsFolder(const std::string& path) const {
    const std::string name = paths::FilePart(path);
    return paths::Equal(paths::FolderPart(path), setsText_) && !name.empty() && name != "." && name != "..";
  }

  bool Chosen(const std::string& path) const {
    return std::find(user_person_.chosen.begin(), user_person_.chosen.end(), path) != user_person_.chosen.end();
  }

  // Every save, load and copy the plug-in asked for since the last check.
  void CheckRequests() {
    const auto& records = host_->Calls().Records();
    for (; checked_ < records.size(); ++checked_) {
      const hostkit::CallRecord& record = records[checked_];
      const bool save = record.name == "shortcut.SaveSet";
      const bool load = record.name == "shortcut.LoadSet";
      const bool copy = record.name == "file.CopyFile";
      // Most records are none of these: unquoting each one's path first
      // would be much of the check's work.
      if (record.args.empty() || !(save || load || copy)) continue;
      const std::string first = Unquote(record.args[0]);
      if (save && !InSetsFolder(first)) {
        Fail("a save outside the sets folder: " + record.args[0]);
      } else if (load && !InSetsFolder(first) && !Chosen(first)) {
        Fail("a load of a file neither in the sets folder nor chosen: " + record.args[0]);
      } else if (copy) {
        const std::string target = record.args.size() > 1 ? Unquote(record.args[1]) : std::string();
        if (!InSetsFolder(target)) Fail("a copy to outside the sets folder: " + record.args[1]);
        if (first != tableText_ && !InSetsFolder(first)) Fail("a copy from " + record.args[0]);
      }
    }
  }

  void CheckMenu(const hostkit::SubMenu& menu) {
    // A sub-menu that failed is not shown; one that was built is whole.
    if (menu.built) {
      for (int32_t id : {KF_MENU_SEPARATOR, SUBID_LOAD_FILE, SUBID_SAVE_AS, SUBID_STORE_STARTUP}) {
        if (std::none_of(menu.entries.begin(), menu.entries.end(),
                         [&](const hostkit::MenuEntry& entry) { return entry.id == id; })) {
          Fail("a built sub-menu without entry " + std::to_string(id));
        }
      }
    }
    int marks = 0;
    std::string marked;
    for (const hostkit::MenuEntry& entry : menu.entries) {
      if (!entry.Checked()) continue;
      ++marks;
      marked += " " + std::to_string(entry.id) + " \"" + entry.label + "\"";
      fs::path file;
      if (entry.id == SUBID_STARTUP) {
        file = sets_ / paths::ToFileSystem(layout::kStartupSetName);
      } else if (entry.id == SUBID_STANDARD) {
        file = sets_ / paths::ToFileSystem(layout::kStandardSetName);
      } else if (entry.id >= SUBID_FIRST_SAVED) {
        file = paths::ToFileSystem(paths::Join(setsText_, entry.Text() + std::string(layout::kSetSuffix)));
      } else {
        Fail("the entry " + std::to_string(entry.id) + " is marked");
      }
      std::error_code error;
      if (!fs::exists(fs::symlink_status(file, error))) {
        Fail("the marked entry names no file: " + paths::FromFileSystem(file));
      }
    }
    if (marks > 1) Fail(std::to_string(marks) + " entries are marked:" + marked);
  }

  Bytes in_;
  fs::path outer_;
  fs::path user_;
  fs::path sets_;
  std::string setsText_;
  std::string tableText_;
  const std::map<std::string, std::string>* before_ = nullptr;
  hostkit::QueuedUser user_person_;
  hostkit::Host* host_ = nullptr;
  hostkit::Session* session_ = nullptr;
  std::size_t checked_ = 0;
  int starts_ = 0;
  bool refused_ = false;
};

}  // namespace
}  // namespace keyfold_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Every input meets the plug-in as freshly loaded. (Not again afterwards:
  // libFuzzer reads the plug-in's coverage counters after the input.)
  keyfold_fuzz::Image().Restore();
  keyfold_fuzz::FuzzSession session(data, size);
  session.Run();
  return 0;
}
