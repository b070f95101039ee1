// A set's previous version: kept before every write over the set, offered
// in the sub-menu while the checked set has one, swapped back and forth by a
// restore, and offered when the set itself cannot be loaded. Every case
// checks the bytes of the set's files before and after and the host calls
// made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/plugin_test.h"

namespace keyfold_test {
namespace {

using IdList = std::vector<int32_t>;
namespace fs = std::filesystem;

const std::vector<std::string> kFileCalls = {"file.FileExists", "file.CopyFile", "shortcut.", "message."};
const std::string kError = "message.Show({string:IDS_ERROR}, 48) -> 1";

// The bytes of a file, or "(none)" when there is no file.
std::string BytesOrNone(const fs::path& file) { return fs::exists(file) ? ReadBytes(file) : "(none)"; }

class PreviousVersionTest : public PluginTest {
 protected:
  // Starts the plug-in over saved sets "play" and "work" (listed in that
  // order), "work" with a previous version, and builds the menu.
  void StartWithWorkHavingAPreviousVersion() {
    UseFolder({.savedSets = {"play", "work"}});
    folder->WritePreviousVersion("work", "work before");
    hostkit::HostOptions options;
    options.folderOrder = hostkit::FolderOrder::kByName;
    MakeHost(options);
    LaunchStarted();
    ASSERT_TRUE(Menu().built);
  }

  // The set's file and its previous version, as bytes.
  struct Versions {
    std::string set;
    std::string previous;
    friend bool operator==(const Versions&, const Versions&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Versions& v) {
      return out << "{set " << v.set.size() << " bytes, previous " << v.previous.size() << " bytes}";
    }
  };
  Versions VersionsOf(const std::string& name) const {
    return {BytesOrNone(folder->SetFile(name)), BytesOrNone(folder->PreviousVersionFile(name))};
  }
};

// ---- keeping ------------------------------------------------------------------

struct WriteOver {
  const char* name;
  const char* set;                 // the set written over
  const char* typed;               // its name typed into the save-as dialog; null: stored as start-up set
  std::vector<std::string> calls;  // the last calls of the write, from the question on
};

std::ostream& operator<<(std::ostream& out, const WriteOver& c) { return out << c.name; }

class WriteOverTest : public PreviousVersionTest, public ::testing::WithParamInterface<WriteOver> {};

// Written over twice: each write keeps what the set held just before it, so
// the one previous version is always the version before the last write.
TEST_P(WriteOverTest, KeepsWhatTheSetHeldBeforeEachWrite) {
  const WriteOver& c = GetParam();
  StartWithWorkHavingAPreviousVersion();
  folder->WriteSet("startup");
  for (const char* tag : {"first", "second"}) {
    SCOPED_TRACE(tag);
    const std::string before = ReadBytes(folder->SetFile(c.set));
    ASSERT_TRUE(host->Shortcuts().Bind("F9", std::string("Marker ") + tag));
    std::size_t mark = Mark();
    if (c.typed != nullptr) {
      user.Type(c.typed).PressOk().Answer(true);
      EXPECT_TRUE(Pick(SUBID_SAVE_AS));
    } else {
      user.Answer(true);
      EXPECT_TRUE(Pick(SUBID_STORE_STARTUP));
    }
    std::vector<std::string> calls = LinesSince(mark, kFileCalls);
    ASSERT_GE(calls.size(), c.calls.size());
    calls.erase(calls.begin(), calls.end() - static_cast<std::ptrdiff_t>(c.calls.size()));
    EXPECT_EQ(calls, Expand(c.calls));
    EXPECT_EQ(ReadBytes(folder->PreviousVersionFile(c.set)), before);
    hostkit::ShortcutTable written;
    ASSERT_TRUE(written.LoadFile(folder->SetFile(c.set), false));
    EXPECT_EQ(written, host->Shortcuts());
  }
  EXPECT_TRUE(user.messages.empty());
  EXPECT_TRUE(user.Spent());
  Finish();
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WriteOverTest,
    ::testing::Values(
        WriteOver{"saved_set", "work", "work",
                  {"message.Show({string:IDS_ASK_OVERWRITE}, 36) -> 6",
                   "file.CopyFile({set:work}, {file:work.shortcut.previous}, 3) -> TRUE",
                   "shortcut.SaveSet({set:work}) -> TRUE"}},
        WriteOver{"startup_by_name", "startup", "startup",
                  {"message.Show({string:IDS_ASK_OVERWRITE}, 36) -> 6",
                   "file.CopyFile({startup}, {file:startup.shortcut.previous}, 3) -> TRUE",
                   "shortcut.SaveSet({startup}) -> TRUE"}},
        WriteOver{"standard_by_name", "standard", "standard",
                  {"message.Show({string:IDS_ASK_OVERWRITE}, 36) -> 6",
                   "file.CopyFile({standard}, {file:standard.shortcut.previous}, 3) -> TRUE",
                   "shortcut.SaveSet({standard}) -> TRUE"}},
        WriteOver{"store_startup", "startup", nullptr,
                  {"file.FileExists({startup}, 0) -> TRUE",
                   "message.Show({string:IDS_ASK_OVERWRITE_STARTUP}, 36) -> 6",
                   "file.CopyFile({startup}, {file:startup.shortcut.previous}, 3) -> TRUE",
                   "shortcut.SaveSet({startup}) -> TRUE"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviousVersionTest, NewSetKeepsNothing) {
  StartWithWorkHavingAPreviousVersion();
  user.Type("fresh").PressOk();
  std::size_t mark = Mark();
  EXPECT_TRUE(Pick(SUBID_SAVE_AS));
  EXPECT_EQ(LinesSince(mark, {"file.CopyFile"}), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(folder->PreviousVersionFile("fresh")));
  EXPECT_TRUE(fs::exists(folder->SetFile("fresh")));
  Finish();
}

// The copy that keeps the previous version fails: the set is not written
// over, its earlier previous version stays, and the user hears of it once.
TEST_F(PreviousVersionTest, SetIsNotWrittenOverWhenItsPreviousVersionCannotBeKept) {
  StartWithWorkHavingAPreviousVersion();
  const Versions before = VersionsOf("work");
  host->Faults().RefuseFrom("file.CopyFile", 1);
  user.Type("work").PressOk().Answer(true);
  EXPECT_TRUE(Pick(SUBID_SAVE_AS)) << "the dialog reported the failure itself";
  EXPECT_EQ(host->Calls().Count("shortcut.SaveSet"), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{PluginString(IDS_ERROR)});
  EXPECT_EQ(user.dialogTitles.size(), 2u) << "the dialog stayed open after the failure";
  EXPECT_EQ(VersionsOf("work"), before);
  host->Faults().Clear();
  EXPECT_EQ(CheckedIds(Menu()), IdList{}) << "as after a failed save";
  Finish();
}

TEST_F(PreviousVersionTest, StartupSetIsNotStoredWhenItsPreviousVersionCannotBeKept) {
  StartWithWorkHavingAPreviousVersion();
  folder->WritePreviousVersion("startup", "startup before");
  const Versions before = VersionsOf("startup");
  host->Faults().RefuseFrom("file.CopyFile", 1);
  user.Answer(true);
  std::size_t mark = Mark();
  EXPECT_FALSE(Pick(SUBID_STORE_STARTUP));
  EXPECT_EQ(LinesSince(mark, kFileCalls),
            Expand({"file.FileExists({startup}, 0) -> TRUE",
                    "message.Show({string:IDS_ASK_OVERWRITE_STARTUP}, 36) -> 6",
                    "file.CopyFile({startup}, {file:startup.shortcut.previous}, 3) -> FALSE [refused]", kError}));
  EXPECT_EQ(VersionsOf("startup"), before);
  Finish();
}

// ---- the menu -------------------------------------------------------------------

const IdList kPartsMenu = {SUBID_STARTUP, 2000, 2001, SUBID_STANDARD, KF_MENU_SEPARATOR,
                           SUBID_LOAD_FILE, SUBID_SAVE_AS, SUBID_STORE_STARTUP};

TEST_F(PreviousVersionTest, MenuOffersTheRestoreOnlyWhileTheCheckedSetHasAPreviousVersion) {
  StartWithWorkHavingAPreviousVersion();
  EXPECT_EQ(Ids(Menu()), kPartsMenu) << "the start-up set is checked and has none";

  ASSERT_TRUE(Pick(2001));  // work
  IdList withRestore = kPartsMenu;
  withRestore.push_back(SUBID_RESTORE_PREVIOUS);
  hostkit::SubMenu menu = Menu();
  EXPECT_EQ(Ids(menu), withRestore);
  EXPECT_EQ(Entry(menu, SUBID_RESTORE_PREVIOUS).Text(), PluginString(IDS_RESTORE_PREVIOUS));
  EXPECT_FALSE(Entry(menu, SUBID_RESTORE_PREVIOUS).Checked());

  ASSERT_TRUE(Pick(2000));  // play, without one
  EXPECT_EQ(Ids(Menu()), kPartsMenu);

  // A previous version of a set that is checked but gone offers nothing:
  // no entry carries the mark.
  ASSERT_TRUE(Pick(2001));
  fs::remove(folder->SetFile("work"));
  menu = Menu();
  EXPECT_EQ(CheckedIds(menu), IdList{});
  const IdList ids = Ids(menu);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), SUBID_RESTORE_PREVIOUS), 0);
  Finish();
}

// ---- restoring ------------------------------------------------------------------

TEST_F(PreviousVersionTest, RestoreSwapsTheVersionsAndASecondRestoreUndoesIt) {
  StartWithWorkHavingAPreviousVersion();
  ASSERT_TRUE(Pick(2001));
  const Versions original = VersionsOf("work");
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const Versions before = VersionsOf("work");
    user.Answer(true);
    std::size_t mark = Mark();
    EXPECT_TRUE(Pick(SUBID_RESTORE_PREVIOUS));
    EXPECT_EQ(LinesSince(mark, kFileCalls),
              Expand({"file.FileExists({file:work.shortcut.previous}, 0) -> TRUE",
                      "message.Show({string:IDS_ASK_RESTORE_PREVIOUS}, 36) -> 6",
                      "file.CopyFile({set:work}, {file:work.shortcut.swap}, 3) -> TRUE",
                      "file.CopyFile({file:work.shortcut.previous}, {set:work}, 3) -> TRUE",
                      "file.CopyFile({file:work.shortcut.swap}, {file:work.shortcut.previous}, 3) -> TRUE",
                      "shortcut.LoadSet({set:work}, 0) -> TRUE"}));
    EXPECT_EQ(VersionsOf("work"), (Versions{before.previous, before.set}));
    EXPECT_EQ(host->Shortcuts(), UserFolder::DistinctTable(round == 1 ? "work before" : "work"));
    EXPECT_EQ(CheckedIds(Menu()), IdList{2001});
  }
  EXPECT_EQ(VersionsOf("work"), original);
  EXPECT_TRUE(user.messages.empty());
  Finish();
}

// The start-up set is loaded at launch, not from its entry: a restore puts
// its previous version in place and leaves the host's table alone. The
// standard set is loaded, as its entry would.
TEST_F(PreviousVersionTest, RestoreLoadsTheStandardSetButNotTheStartupSet) {
  StartWithWorkHavingAPreviousVersion();
  folder->WriteSet("startup");
  folder->WritePreviousVersion("startup", "startup before");
  folder->WritePreviousVersion("standard", "standard before");
  for (int32_t entry : {SUBID_STARTUP, SUBID_STANDARD}) {
    const char* set = entry == SUBID_STARTUP ? "startup" : "standard";
    SCOPED_TRACE(set);
    ASSERT_TRUE(Pick(entry));
    const hostkit::ShortcutTable table = host->Shortcuts();
    const Versions before = VersionsOf(set);
    user.Answer(true);
    std::size_t mark = Mark();
    EXPECT_TRUE(Pick(SUBID_RESTORE_PREVIOUS));
    EXPECT_EQ(VersionsOf(set), (Versions{before.previous, before.set}));
    if (entry == SUBID_STARTUP) {
      EXPECT_EQ(LinesSince(mark, {"shortcut."}), std::vector<std::string>{});
      EXPECT_EQ(host->Shortcuts(), table);
    } else {
      EXPECT_EQ(LinesSince(mark, {"shortcut."}), Expand({"shortcut.LoadSet({standard}, 0) -> TRUE"}));
      EXPECT_EQ(host->Shortcuts(), UserFolder::DistinctTable("standard before"));
    }
    EXPECT_EQ(CheckedIds(Menu()), IdList{entry});
  }
  Finish();
}

TEST_F(PreviousVersionTest, DeclinedRestoreChangesNothing) {
  StartWithWorkHavingAPreviousVersion();
  ASSERT_TRUE(Pick(2001));
  const Versions before = VersionsOf("work");
  const hostkit::ShortcutTable table = host->Shortcuts();
  user.Answer(false);
  std::size_t mark = Mark();
  EXPECT_TRUE(Pick(SUBID_RESTORE_PREVIOUS));
  EXPECT_EQ(LinesSince(mark, kFileCalls),
            Expand({"file.FileExists({file:work.shortcut.previous}, 0) -> TRUE",
                    "message.Show({string:IDS_ASK_RESTORE_PREVIOUS}, 36) -> 7"}));
  EXPECT_EQ(VersionsOf("work"), before);
  EXPECT_FALSE(fs::exists(folder->SwapFile("work")));
  EXPECT_EQ(host->Shortcuts(), table);
  Finish();
}

// Whichever step of a restore fails, both versions still lie in the sets
// folder and the user hears of it once; the next restore then leaves the
// two as one restore would: one that stopped at a copy goes on from it, so
// as not to park the set over a version the swap file alone may hold.
struct FailingStep {
  const char* name;
  const char* function;
  int64_t call;
};

std::ostream& operator<<(std::ostream& out, const FailingStep& c) { return out << c.name; }

class RestoreFailureTest : public PreviousVersionTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(RestoreFailureTest, KeepsBothVersionsAndTheNextRestoreEndsIt) {
  const FailingStep& c = GetParam();
  StartWithWorkHavingAPreviousVersion();
  ASSERT_TRUE(Pick(2001));
  const Versions before = VersionsOf("work");
  host->Faults().RefuseCall(c.function, c.call);
  user.Answer(true);
  EXPECT_FALSE(Pick(SUBID_RESTORE_PREVIOUS));
  EXPECT_EQ(user.messages, std::vector<std::string>{PluginString(IDS_ERROR)});
  std::vector<std::string> held;
  for (const fs::path& file : {folder->SetFile("work"), folder->PreviousVersionFile("work"),
                               folder->SwapFile("work")}) {
    held.push_back(BytesOrNone(file));
  }
  EXPECT_NE(std::find(held.begin(), held.end(), before.set), held.end()) << "the set's version is lost";
  EXPECT_NE(std::find(held.begin(), held.end(), before.previous), held.end()) << "the previous version is lost";

  host->Faults().Clear();
  ASSERT_EQ(CheckedIds(Menu()), IdList{2001});
  user.Answer(true);
  EXPECT_TRUE(Pick(SUBID_RESTORE_PREVIOUS));
  // A failed load came after the whole swap, which the second restore undoes.
  const bool swapped = std::string(c.function) == "file.CopyFile";
  EXPECT_EQ(VersionsOf("work"), (swapped ? Versions{before.previous, before.set} : before));
  EXPECT_EQ(user.messages.size(), 1u);
  Finish();
}

INSTANTIATE_TEST_SUITE_P(Steps, RestoreFailureTest,
                         ::testing::Values(FailingStep{"park_the_set", "file.CopyFile", 1},
                                           FailingStep{"previous_over_the_set", "file.CopyFile", 2},
                                           FailingStep{"parked_over_the_previous", "file.CopyFile", 3},
                                           FailingStep{"load", "shortcut.LoadSet", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last copy fails: the set holds its previous version, and what it held
// lies in the swap file alone. The next restore makes that copy alone.
TEST_F(PreviousVersionTest, RestoreStoppedAtItsLastCopyGoesOnFromItNextTime) {
  StartWithWorkHavingAPreviousVersion();
  ASSERT_TRUE(Pick(2001));
  const Versions before = VersionsOf("work");
  host->Faults().RefuseCall("file.CopyFile", 3);
  user.Answer(true);
  EXPECT_FALSE(Pick(SUBID_RESTORE_PREVIOUS));
  EXPECT_EQ(ReadBytes(folder->SwapFile("work")), before.set);
  host->Faults().Clear();

  ASSERT_EQ(CheckedIds(Menu()), IdList{2001});
  user.Answer(true);
  std::size_t mark = Mark();
  EXPECT_TRUE(Pick(SUBID_RESTORE_PREVIOUS));
  EXPECT_EQ(LinesSince(mark, kFileCalls),
            Expand({"file.FileExists({file:work.shortcut.previous}, 0) -> TRUE",
                    "message.Show({string:IDS_ASK_RESTORE_PREVIOUS}, 36) -> 6",
                    "file.CopyFile({file:work.shortcut.swap}, {file:work.shortcut.previous}, 3) -> TRUE",
                    "shortcut.LoadSet({set:work}, 0) -> TRUE"}));
  EXPECT_EQ(VersionsOf("work"), (Versions{before.previous, before.set}));
  Finish();
}

// A write over the set after such a restore starts its history afresh: the
// swap file's version is no longer the one to restore, so the next restore
// swaps whole.
TEST_F(PreviousVersionTest, WriteOverAStoppedRestoreStartsAfresh) {
  StartWithWorkHavingAPreviousVersion();
  ASSERT_TRUE(Pick(2001));
  host->Faults().RefuseCall("file.CopyFile", 3);
  user.Answer(true);
  EXPECT_FALSE(Pick(SUBID_RESTORE_PREVIOUS));
  host->Faults().Clear();
  user.Type("work").PressOk().Answer(true);
  ASSERT_TRUE(Pick(SUBID_SAVE_AS));
  ASSERT_EQ(CheckedIds(Menu()), IdList{2001});
  const Versions before = VersionsOf("work");
  user.Answer(true);
  EXPECT_TRUE(Pick(SUBID_RESTORE_PREVIOUS));
  EXPECT_EQ(VersionsOf("work"), (Versions{before.previous, before.set}));
  Finish();
}

// ---- a set that cannot be loaded ----------------------------------------------

struct FailedLoad {
  const char* name;
  int32_t entry;            // picked; its set cannot be loaded
  const char* set;
  bool hasPrevious;
  bool answer;              // to the offer of the previous version
  bool previousLoads;
  bool result;
  std::vector<std::string> calls;  // from the failed load on
  const char* tableFrom;    // null: unchanged
  bool errorShown;
};

std::ostream& operator<<(std::ostream& out, const FailedLoad& c) { return out << c.name; }

class FailedLoadTest : public PreviousVersionTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, OffersThePreviousVersionAndLeavesTheFiles) {
  const FailedLoad& c = GetParam();
  StartWithWorkHavingAPreviousVersion();
  if (c.hasPrevious) folder->WritePreviousVersion(c.set, std::string(c.set) + " before");
  if (!c.hasPrevious) fs::remove(folder->PreviousVersionFile(c.set));
  WriteBytes(folder->SetFile(c.set), "KEYFOLD-SHORTCUTS 1\n");
  if (c.hasPrevious && !c.previousLoads) WriteBytes(folder->PreviousVersionFile(c.set), "broken too\n");
  if (c.hasPrevious) user.Answer(c.answer);
  const Versions before = VersionsOf(c.set);
  const hostkit::ShortcutTable table = host->Shortcuts();
  std::size_t mark = Mark();
  EXPECT_EQ(Pick(c.entry) != 0, c.result);
  std::vector<std::string> calls = LinesSince(mark, kFileCalls);
  const auto failed = std::find_if(calls.begin(), calls.end(),
                                   [](const std::string& line) { return line.find("-> FALSE") != std::string::npos; });
  calls.erase(calls.begin(), failed);
  EXPECT_EQ(calls, Expand(c.calls));
  EXPECT_EQ(VersionsOf(c.set), before);
  EXPECT_EQ(host->Shortcuts(), c.tableFrom ? UserFolder::DistinctTable(c.tableFrom) : table);
  EXPECT_EQ(user.messages.size(), c.errorShown ? 1u : 0u);
  EXPECT_EQ(CheckedIds(Menu()), IdList{c.entry});
  EXPECT_TRUE(user.Spent());
  Finish();
}

const std::string kAskLoad = "message.Show({string:IDS_ASK_LOAD_PREVIOUS}, 36) -> ";

INSTANTIATE_TEST_SUITE_P(
    Loads, FailedLoadTest,
    ::testing::Values(
        FailedLoad{"saved_yes", 2001, "work", true, true, true, true,
                   {"shortcut.LoadSet({set:work}, 0) -> FALSE", "file.FileExists({file:work.shortcut.previous}, 0) -> TRUE",
                    kAskLoad + "6", "shortcut.LoadSet({file:work.shortcut.previous}, 0) -> TRUE"},
                   "work before", false},
        FailedLoad{"saved_no", 2001, "work", true, false, true, false,
                   {"shortcut.LoadSet({set:work}, 0) -> FALSE", "file.FileExists({file:work.shortcut.previous}, 0) -> TRUE",
                    kAskLoad + "7"},
                   nullptr, false},
        FailedLoad{"saved_yes_previous_broken_too", 2001, "work", true, true, false, false,
                   {"shortcut.LoadSet({set:work}, 0) -> FALSE", "file.FileExists({file:work.shortcut.previous}, 0) -> TRUE",
                    kAskLoad + "6", "shortcut.LoadSet({file:work.shortcut.previous}, 0) -> FALSE", kError},
                   nullptr, true},
        FailedLoad{"saved_without_previous", 2001, "work", false, false, false, false,
                   {"shortcut.LoadSet({set:work}, 0) -> FALSE", "file.FileExists({file:work.shortcut.previous}, 0) -> FALSE",
                    kError},
                   nullptr, true},
        FailedLoad{"standard_yes", SUBID_STANDARD, "standard", true, true, true, true,
                   {"shortcut.LoadSet({standard}, 0) -> FALSE",
                    "file.FileExists({file:standard.shortcut.previous}, 0) -> TRUE", kAskLoad + "6",
                    "shortcut.LoadSet({file:standard.shortcut.previous}, 0) -> TRUE"},
                   "standard before", false},
        FailedLoad{"standard_no", SUBID_STANDARD, "standard", true, false, true, false,
                   {"shortcut.LoadSet({standard}, 0) -> FALSE",
                    "file.FileExists({file:standard.shortcut.previous}, 0) -> TRUE", kAskLoad + "7"},
                   nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyfold_test
