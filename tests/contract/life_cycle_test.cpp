// Starting (the set files, the command's registration), the plug-in
// messages, and ending.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/plugin_test.h"

namespace keyfold_test {
namespace {

// These tests drive a plug-in session against a test host through loading, action 1, message 1,
// the start, later messages and the end. The host records the calls the plug-in makes; a test
// takes a mark, performs one step and compares the lines recorded since with an expected list.
// Prepare stops short of the start, so a test can first change files or set up a refusal, while
// LaunchStarted serves tests about what follows. The tests close with Finish, except the last,
// which spells out the closing steps itself.
class LifeCycleTest : public PluginTest {
 protected:
  // Load, KF_ACTION_INIT and KF_MSG_INIT_RESOURCES: everything before
  // KF_ACTION_START.
  void Prepare() {
    // A test that needs its own library copy or host options calls MakeHost first, and Prepare
    // then keeps that host.
    if (!host) MakeHost();
    // A failed ASSERT returns from Prepare alone; the calling test goes on.
    ASSERT_TRUE(session->Load());
    ASSERT_EQ(session->Init(), 1);
    ASSERT_EQ(session->Message(KF_MSG_INIT_RESOURCES), 1);
  }
};

// An answer of 1 also means that the command must be registered, and 0 that it must not. The call
// lines are templates whose braces, such as {startup}, Expand fills in.
struct StartCase {
  const char* name;
  // Left empty, it gives a folder with a standard set and a host table but no startup set, as the
  // startup_from_host_table case shows.
  UserFolderContents contents;
  int32_t answer;
  std::vector<std::string> fileCalls;
  const char* startupCopiedFrom;  // "standard", "table", or null for no copy
};

// Lets GoogleTest print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const StartCase& c) { return out << c.name; }

class StartTest : public LifeCycleTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, QueriesTheFilesInTheirOrderAndCopiesTheStartupSetWhenMissing) {
  const StartCase& c = GetParam();
  UseFolder(c.contents);
  Prepare();
  // Taken after Prepare, so that calls made while loading do not count.
  std::size_t mark = Mark();
  EXPECT_EQ(session->Start(), c.answer);
  // The whole list is compared, so an extra, missing or reordered query or copy fails the test.
  EXPECT_EQ(LinesSince(mark, {"file.FileExists", "file.CopyFile"}), Expand(c.fileCalls));
  EXPECT_EQ(host->Commands().Find(PLUGIN_ID_SHORTCUTS) != nullptr, c.answer == 1);

  const std::filesystem::path startup = folder->SetFile("startup");
  // With no copy expected, the startup set must exist exactly if the folder was given one: a
  // failed start must not create it.
  if (c.startupCopiedFrom == nullptr) {
    EXPECT_EQ(std::filesystem::exists(startup), c.contents.startupSet);
  } else {
    std::filesystem::path source = std::string(c.startupCopiedFrom) == "table"
                                       ? folder->HostTableFile()
                                       : folder->SetFile("standard");
    EXPECT_EQ(ReadBytes(startup), ReadBytes(source)) << "not a copy of the " << c.startupCopiedFrom;
  }
  Finish();
}

// The standard set is queried first, and its absence ends the start even when a startup set is
// there. The host table is queried only when the startup set is missing, and is preferred to the
// standard set as the source of the copy.
INSTANTIATE_TEST_SUITE_P(
    Folders, StartTest,
    ::testing::Values(
        StartCase{"startup_present",
                  {.startupSet = true},
                  1,
                  {"file.FileExists({standard}, 0) -> TRUE", "file.FileExists({startup}, 0) -> TRUE"},
                  nullptr},
        StartCase{"startup_from_host_table",
                  {},
                  1,
                  {"file.FileExists({standard}, 0) -> TRUE", "file.FileExists({startup}, 0) -> FALSE",
                   "file.FileExists({table}, 0) -> TRUE", "file.CopyFile({table}, {startup}, 3) -> TRUE"},
                  "table"},
        StartCase{"startup_from_standard_set",
                  {.hostTable = false},
                  1,
                  {"file.FileExists({standard}, 0) -> TRUE", "file.FileExists({startup}, 0) -> FALSE",
                   "file.FileExists({table}, 0) -> FALSE",
                   "file.CopyFile({standard}, {startup}, 3) -> TRUE"},
                  "standard"},
        StartCase{"no_standard_set", {.standardSet = false, .startupSet = true}, 0,
                  {"file.FileExists({standard}, 0) -> FALSE"}, nullptr},
        StartCase{"no_standard_set_nor_startup_set", {.standardSet = false}, 0,
                  {"file.FileExists({standard}, 0) -> FALSE"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifeCycleTest, FailedCopyFromTheHostTableIsNotRetriedFromTheStandardSet) {
  Prepare();
  host->Faults().RefuseFrom("file.CopyFile", 1);
  std::size_t mark = Mark();
  EXPECT_EQ(session->Start(), 0);
  // A second attempt from the standard set would appear here as another CopyFile line.
  EXPECT_EQ(LinesSince(mark, {"file.CopyFile"}),
            Expand({"file.CopyFile({table}, {startup}, 3) -> FALSE [refused]"}));
  EXPECT_TRUE(host->Commands().Commands().empty());
  EXPECT_FALSE(std::filesystem::exists(folder->SetFile("startup")));
  Finish();
}

TEST_F(LifeCycleTest, RegistersTheShortcutsCommand) {
  LaunchStarted();
  const hostkit::RegisteredCommand* command = host->Commands().Find(PLUGIN_ID_SHORTCUTS);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->name, PluginString(IDS_COMMAND_NAME));
  EXPECT_EQ(command->help, PluginString(IDS_COMMAND_NAME));
  EXPECT_EQ(command->info, SHORTCUTS_COMMAND_INFO);
  EXPECT_TRUE(command->hasIcon);
  EXPECT_EQ(host->Commands().Commands().size(), 1u);
  Finish();
  EXPECT_EQ(host->Commands().Destroyed(), 1);
}

struct NamelessCase {
  const char* name;
  bool emptyName;     // the resources load, with an empty command name
  bool sendMessage1;  // without KF_MSG_INIT_RESOURCES there are no resources
};

std::ostream& operator<<(std::ostream& out, const NamelessCase& c) { return out << c.name; }

class NamelessTest : public LifeCycleTest, public ::testing::WithParamInterface<NamelessCase> {};

TEST_P(NamelessTest, StartsWithoutAllocatingOrRegistering) {
  PluginCopy copy;
  if (GetParam().emptyName) copy.SetString(IDS_COMMAND_NAME, "");
  MakeHost({}, copy.LibraryFile());
  ASSERT_TRUE(session->Load());
  ASSERT_EQ(session->Init(), 1);
  if (GetParam().sendMessage1) { ASSERT_EQ(session->Message(KF_MSG_INIT_RESOURCES), 1); }
  int64_t allocations = host->Calls().Count("memory.Alloc");
  EXPECT_EQ(session->Start(), 1);
  EXPECT_EQ(host->Calls().Count("memory.Alloc"), allocations);
  EXPECT_EQ(host->Calls().Count("command.Register"), 0);
  Finish();
}

INSTANTIATE_TEST_SUITE_P(Names, NamelessTest,
                         ::testing::Values(NamelessCase{"empty_name", true, true},
                                           NamelessCase{"no_resources", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifeCycleTest, NoMemoryForTheCommandObjectFailsTheStart) {
  Prepare();
  host->Faults().RefuseFrom("memory.Alloc", 1);
  EXPECT_EQ(session->Start(), 0);
  EXPECT_GE(host->Calls().Count("memory.Alloc"), 1);
  EXPECT_TRUE(host->Commands().Commands().empty());
  // Ends the refusal before Finish runs.
  host->Faults().Clear();
  Finish();
}

// A TIFF header whose first directory lies past the end of the file.
constexpr char kTruncatedTiff[] = "II*\0\x40\0\0\0";

struct IconCase {
  const char* name;
  bool remove;
  std::string bytes;        // written as icon.tif unless empty
  bool decoderRefuses;
};

std::ostream& operator<<(std::ostream& out, const IconCase& c) { return out << c.name; }

class IconTest : public LifeCycleTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconTest, UnusableIconFailsTheStartAndLeaksNothing) {
  const IconCase& c = GetParam();
  PluginCopy copy;
  if (c.remove) copy.RemoveResource("icon.tif");
  if (!c.bytes.empty()) copy.WriteResource("icon.tif", c.bytes);
  hostkit::HostOptions options;
  // Refuses whatever file it is given, so the untouched icon fails too.
  if (c.decoderRefuses) options.iconDecoder = [](const std::filesystem::path&) { return false; };
  MakeHost(options, copy.LibraryFile());
  Prepare();
  EXPECT_EQ(session->Start(), 0);
  EXPECT_TRUE(host->Commands().Commands().empty());
  Finish();
}

// The TIFF header holds zero bytes, so its length is passed explicitly: sizeof counts 9 with the
// closing zero, less 1 is 8. Its directory offset, 0x40 or 64, lies beyond those 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Icons, IconTest,
    ::testing::Values(IconCase{"missing", true, "", false},
                      IconCase{"not_a_tiff", false, "GIF89a\x01\0\x01\0\0\0\0", false},
                      IconCase{"directory_outside_the_file",
                               false, std::string(kTruncatedTiff, sizeof kTruncatedTiff - 1), false},
                      IconCase{"decoder_refuses", false, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReloadCase {
  const char* name;
  enum class Startup { kLoadable, kMissing, kCorrupt } startup;
  int32_t answer;
  std::vector<std::string> calls;
};

std::ostream& operator<<(std::ostream& out, const ReloadCase& c) { return out << c.name; }

class ReloadTest : public LifeCycleTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTest, Message1001LoadsTheStartupSetThenPostsOneUpdate) {
  const ReloadCase& c = GetParam();
  UseFolder({.startupSet = true});
  Prepare();
  ASSERT_EQ(session->Start(), 1);
  // The file is removed or spoilt only after the start, which would otherwise replace a missing
  // startup set with a copy.
  if (c.startup == ReloadCase::Startup::kMissing) std::filesystem::remove(folder->SetFile("startup"));
  if (c.startup == ReloadCase::Startup::kCorrupt) WriteBytes(folder->SetFile("startup"), "KEYFOLD");
  // A copy by value, so it keeps the table as it was before the message.
  const hostkit::ShortcutTable before = host->Shortcuts();

  std::size_t mark = Mark();
  EXPECT_EQ(session->Message(KF_MSG_RELOAD_STARTUP_SET), c.answer);
  EXPECT_EQ(LinesSince(mark, {"shortcut."}), Expand(c.calls));
  if (c.startup == ReloadCase::Startup::kLoadable) {
    EXPECT_EQ(host->Shortcuts(), UserFolder::DistinctTable("startup"));
  } else {
    EXPECT_EQ(host->Shortcuts(), before);
  }
  Finish();
}

// A missing set counts as success with no shortcut call at all, whereas a corrupt one is tried,
// answers -1 and posts no update.
INSTANTIATE_TEST_SUITE_P(
    StartupSets, ReloadTest,
    ::testing::Values(
        ReloadCase{"loadable", ReloadCase::Startup::kLoadable, 1,
                   {"shortcut.LoadSet({startup}, 0) -> TRUE", "shortcut.PostUpdate(0) -> TRUE"}},
        ReloadCase{"missing", ReloadCase::Startup::kMissing, 1, {}},
        ReloadCase{"corrupt", ReloadCase::Startup::kCorrupt, -1,
                   {"shortcut.LoadSet({startup}, 0) -> FALSE"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifeCycleTest, ReloadLeavesTheCheckMarkWhereItWas) {
  UseFolder({.savedSets = {"alpha", "beta"}});
  LaunchStarted();
  Menu();
  ASSERT_TRUE(Pick(SUBID_FIRST_SAVED + 1));
  std::size_t mark = Mark();
  EXPECT_EQ(session->Message(KF_MSG_RELOAD_STARTUP_SET), 1);
  EXPECT_EQ(LinesSince(mark, {"shortcut.LoadSet"}), Expand({"shortcut.LoadSet({startup}, 0) -> TRUE"}));
  // The startup set was just loaded, yet the mark stays on the second saved entry, picked earlier.
  EXPECT_EQ(CheckedIds(Menu()), std::vector<int32_t>{SUBID_FIRST_SAVED + 1});
  Finish();
}

TEST_F(LifeCycleTest, OtherMessagesAreNotHandledAndTheirDataIsNeverRead) {
  LaunchStarted();
  // Never a valid address: reading through it would crash the test.
  void* const unreadable = reinterpret_cast<void*>(uintptr_t{8});
  // 0 and 2 are the neighbours of message 1, and 1000 and 1002 those of message 1001.
  for (int32_t id : {0, 2, 1000, 1002, -1}) {
    for (void* data : {static_cast<void*>(nullptr), unreadable}) {
      int64_t mark = host->Calls().ServiceCallCount();
      EXPECT_EQ(session->Message(id, data), -1) << "message " << id;
      EXPECT_EQ(ServiceCallsSince(mark), 0) << "message " << id;
    }
  }
  // The reload message is handled, but it must ignore its data as well.
  EXPECT_EQ(session->Message(KF_MSG_RELOAD_STARTUP_SET, unreadable), 1);
  Finish();
}

// A hook that could not make a host value fails alone: the end after it,
// and the next KF_ACTION_INIT of the library still loaded, keep the
// library's path as the first did, and nothing is left over.
TEST_F(LifeCycleTest, AValueLostInTheLastHookIsForgottenByTheNextStart) {
  LaunchStarted();
  const auto keptPath = [&](int32_t expected) {
    const int64_t before = host->Calls().Count("memory.Alloc");
    EXPECT_EQ(session->Init(), expected);
    return host->Calls().Count("memory.Alloc") - before;
  };
  session->DestroyCommands();
  ASSERT_EQ(session->End(), 1);
  const int64_t first = keptPath(1);
  ASSERT_GT(first, 0) << "action 1 keeps the library's path in the host's memory";

  host->Faults().RefuseCall("path.Create", 1);
  EXPECT_EQ(session->Message(KF_MSG_RELOAD_STARTUP_SET), -1);
  ASSERT_EQ(host->Faults().Refused("path.Create"), 1);
  host->Faults().Clear();
  ASSERT_EQ(session->End(), 1);
  EXPECT_EQ(keptPath(1), first);
  ASSERT_EQ(session->End(), 1);
  session->Unload();
  finished = true;
  ExpectClean();
}

TEST_F(LifeCycleTest, EndTouchesNoFileAndNoSet) {
  LaunchStarted();
  // Done before the mark, so that only what End itself calls is compared.
  session->DestroyCommands();
  std::size_t mark = Mark();
  EXPECT_EQ(session->End(), 1);
  EXPECT_EQ(LinesSince(mark, {"file.", "shortcut.", "browser.", "message.", "dialog."}),
            std::vector<std::string>{});
  session->Unload();
  finished = true;
  ExpectClean();
}

}  // namespace
}  // namespace keyfold_test
