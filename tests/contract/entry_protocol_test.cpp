// c4d_main: the actions, their answers, counting starts and ends, and the
// resources' lifetime, seen from the host's side of the table.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "hostkit/path_rules.h"
#include "tests/support/plugin_test.h"

namespace keyfold_test {
namespace {

using hostkit::ValueKind;

class EntryProtocolTest : public PluginTest {};

TEST_F(EntryProtocolTest, QueryAnswers3AndUnknownActionsAnswerMinus1InEveryState) {
  MakeHost();
  ASSERT_TRUE(session->Load());
  auto expectAnswers = [&](const char* state) {
    int64_t mark = host->Calls().ServiceCallCount();
    EXPECT_EQ(session->Query(), 3) << state;
    for (int32_t action : {0, 5, 7, -1, INT_MIN}) {
      EXPECT_EQ(session->Main(action), -1) << state << ", action " << action;
    }
    EXPECT_EQ(ServiceCallsSince(mark), 0) << state;
  };
  expectAnswers("before any start");
  ASSERT_EQ(session->Init(), 1);
  ASSERT_EQ(session->Message(KF_MSG_INIT_RESOURCES), 1);
  ASSERT_EQ(session->Start(), 1);
  expectAnswers("started");
  session->DestroyCommands();
  ASSERT_EQ(session->End(), 1);
  expectAnswers("ended");
  session->Unload();
  finished = true;
  ExpectClean();
}

struct VersionCase {
  int32_t version;
  int32_t answer;
};

std::ostream& operator<<(std::ostream& out, const VersionCase& c) {
  return out << "version " << c.version;
}

class InterfaceVersionTest : public PluginTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(InterfaceVersionTest, StartIsAcceptedFromVersion11000On) {
  hostkit::HostOptions options;
  options.version = GetParam().version;
  MakeHost(options);
  ASSERT_TRUE(session->Load());
  ASSERT_EQ(session->Init(), GetParam().answer);
  if (GetParam().answer == 1) {
    // An accepted start keeps a copy of the library's path.
    EXPECT_EQ(host->Accounts().Memory().LiveBlocks(), 1);
    Finish();
    return;
  }
  EXPECT_EQ(host->Accounts().Memory().blocksGiven, 0) << "a refused start keeps no path";
  // After a refusal the host drives the plug-in no further; it unloads it.
  session->Unload();
  finished = true;
  ExpectClean();
}

INSTANTIATE_TEST_SUITE_P(Versions, InterfaceVersionTest,
                         ::testing::Values(VersionCase{10999, -3}, VersionCase{11000, 1},
                                           VersionCase{11001, 1}, VersionCase{0, -3},
                                           VersionCase{INT_MIN, -3}),
                         [](const auto& info) {
                           int32_t v = info.param.version;
                           return v < 0 ? "minus_" + std::to_string(-static_cast<int64_t>(v))
                                        : std::to_string(v);
                         });

// The table's `size` must reach the last sub-table the plug-in calls (the
// shortcut table); a shorter one is refused as a low version is, a newer
// host's longer one is accepted.
struct SizeCase {
  const char* name;
  int32_t pointersBeyond;  // fields more (+) or fewer (-) than this interface has
  int32_t answer;
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }

class InterfaceSizeTest : public PluginTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(InterfaceSizeTest, StartIsAcceptedWhenTheTableHoldsEverySubTable) {
  MakeHost();
  ASSERT_TRUE(session->Load());
  // Room for one appended field, so that a longer table is one in fact.
  struct {
    KfHostInterface table;
    const void* appended;
  } announced{*host->Interface(), nullptr};
  const auto pointer = static_cast<int32_t>(sizeof(void*));
  announced.table.size =
      static_cast<uint32_t>(static_cast<int32_t>(sizeof(KfHostInterface)) + GetParam().pointersBeyond * pointer);
  const std::string library = hostkit::paths::FromFileSystem(session->Library().File());
  KfPath* libraryPath = host->Interface()->path->CreateFromText(library.c_str());
  const int32_t answer = session->Init(&announced.table, libraryPath);
  host->Interface()->path->Destroy(libraryPath);
  ASSERT_EQ(answer, GetParam().answer);
  if (answer == 1) {
    EXPECT_EQ(session->Message(KF_MSG_INIT_RESOURCES), 1);
    EXPECT_EQ(session->Start(), 1);
    Finish();  // the plug-in still holds `announced`
    return;
  }
  EXPECT_EQ(host->Accounts().Memory().blocksGiven, 0) << "a refused start keeps no path";
  EXPECT_EQ(session->Start(), 0);
  session->Unload();
  finished = true;
  ExpectClean();
}

INSTANTIATE_TEST_SUITE_P(Sizes, InterfaceSizeTest,
                         ::testing::Values(SizeCase{"one_sub_table_short", -1, -3},
                                           SizeCase{"this_interface", 0, 1},
                                           SizeCase{"one_field_appended", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryProtocolTest, StartWithoutALibraryPathIsRefused) {
  MakeHost();
  ASSERT_TRUE(session->Load());
  EXPECT_EQ(session->Init(host->Interface(), nullptr), -3);
  EXPECT_EQ(host->Accounts().Memory().blocksGiven, 0);
  session->Unload();
  finished = true;
  ExpectClean();
}

// A table whose user folder query the test can see: had the plug-in taken it
// over, its calls would land here.
int foreignTableCalls = 0;
KfBool KF_CDECL ForeignGetFolder(int32_t, KfPath*) {
  ++foreignTableCalls;
  return 0;
}

TEST_F(EntryProtocolTest, SecondStartReadsNeitherTheNewTableNorTheNewPath) {
  MakeHost();
  ASSERT_TRUE(session->Load());
  ASSERT_EQ(session->Init(), 1);

  KfFileTable foreignFiles = *host->Interface()->file;
  foreignFiles.GetFolder = ForeignGetFolder;
  KfHostInterface foreign = *host->Interface();
  foreign.version = 10999;  // would be refused, were it read
  foreign.file = &foreignFiles;
  KfPath* elsewhere = host->Interface()->path->CreateFromText("/elsewhere/Keyfold.cdl64");

  int64_t mark = host->Calls().ServiceCallCount();
  EXPECT_EQ(session->Init(&foreign, elsewhere), 1);
  EXPECT_EQ(ServiceCallsSince(mark), 0);
  host->Interface()->path->Destroy(elsewhere);

  // The resources still come from the first path's folder, and the start
  // still asks the first table for the user folder.
  std::size_t since = Mark();
  EXPECT_EQ(session->Message(KF_MSG_INIT_RESOURCES), 1);
  EXPECT_EQ(session->Start(), 1);
  EXPECT_EQ(session->Message(KF_MSG_RELOAD_STARTUP_SET), 1);
  EXPECT_EQ(foreignTableCalls, 0);
  std::vector<std::string> loads = LinesSince(since, {"resource.Load"});
  ASSERT_EQ(loads.size(), 1u);
  const std::string folder = hostkit::paths::FromFileSystem(session->Library().File().parent_path());
  EXPECT_EQ(loads[0].rfind("resource.Load(" + AsRecorded(folder) + ")", 0), 0u) << loads[0];
  Finish();  // ends both starts
}

// An end with no start before it ends nothing and is not counted: the
// start that follows is a first start.
TEST_F(EntryProtocolTest, EndBeforeAnyStartChangesNothing) {
  MakeHost();
  ASSERT_TRUE(session->Load());
  int64_t mark = host->Calls().ServiceCallCount();
  EXPECT_EQ(session->End(), 1);
  EXPECT_EQ(session->End(), 1);
  EXPECT_EQ(ServiceCallsSince(mark), 0);
  ASSERT_EQ(session->Init(), 1);
  EXPECT_EQ(session->Message(KF_MSG_INIT_RESOURCES), 1);
  EXPECT_EQ(session->Start(), 1);
  EXPECT_NE(host->Commands().Find(PLUGIN_ID_SHORTCUTS), nullptr) << "the start was taken for a further one";
  Finish();
}

TEST_F(EntryProtocolTest, OnlyTheLastOfTwoEndsGivesTheResourcesBack) {
  LaunchStarted();
  ASSERT_EQ(session->Init(), 1);
  session->DestroyCommands();
  EXPECT_EQ(session->End(), 1);
  EXPECT_EQ(host->Accounts().Values(ValueKind::kResources).Live(), 1);
  EXPECT_EQ(host->Accounts().Memory().LiveBlocks(), 1) << "the library's path is still held";
  EXPECT_EQ(session->End(), 1);
  EXPECT_EQ(host->Accounts().Values(ValueKind::kResources).Live(), 0);
  EXPECT_EQ(host->Calls().Count("resource.Free"), 1);
  session->Unload();
  finished = true;
  ExpectClean();
}

struct ResourceCase {
  const char* name;
  bool stringsPresent;
  int32_t answer;
};

std::ostream& operator<<(std::ostream& out, const ResourceCase& c) { return out << c.name; }

class ResourceLoadTest : public PluginTest, public ::testing::WithParamInterface<ResourceCase> {};

TEST_P(ResourceLoadTest, SecondMessage1LoadsNothingAndAnswersAsTheFirst) {
  PluginCopy copy;
  if (!GetParam().stringsPresent) copy.RemoveResource("strings_us/strings.str");
  MakeHost({}, copy.LibraryFile());
  ASSERT_TRUE(session->Load());
  ASSERT_EQ(session->Init(), 1);
  EXPECT_EQ(session->Message(KF_MSG_INIT_RESOURCES), GetParam().answer);
  EXPECT_EQ(session->Message(KF_MSG_INIT_RESOURCES), GetParam().answer);
  EXPECT_EQ(host->Calls().Count("resource.Load"), 1);
  Finish();
}

INSTANTIATE_TEST_SUITE_P(Resources, ResourceLoadTest,
                         ::testing::Values(ResourceCase{"present", true, 1},
                                           ResourceCase{"missing", false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryProtocolTest, ResourceRequestWithoutMemoryForTheFolderLeavesTheLoadToTheNext) {
  MakeHost();
  ASSERT_TRUE(session->Load());
  ASSERT_EQ(session->Init(), 1);
  // The first value the request makes is its copy of the plug-in's folder.
  host->Faults().RefuseCall("path.Create", 1);
  EXPECT_EQ(session->Message(KF_MSG_INIT_RESOURCES), -1);
  EXPECT_EQ(host->Calls().Count("resource.Load"), 0);
  EXPECT_EQ(session->Message(KF_MSG_INIT_RESOURCES), 1);
  EXPECT_EQ(host->Calls().Count("resource.Load"), 1);
  Finish();
}

TEST_F(EntryProtocolTest, RefusedStartIsCountedAndAFurtherStartReadsNothing) {
  hostkit::HostOptions options;
  options.version = 10999;
  MakeHost(options);
  ASSERT_TRUE(session->Load());
  ASSERT_EQ(session->Init(), -3);
  KfHostInterface acceptable = *host->Interface();
  acceptable.version = KF_INTERFACE_VERSION;
  KfPath* library = host->Interface()->path->CreateFromText("/elsewhere/Keyfold.cdl64");
  int64_t mark = host->Calls().ServiceCallCount();
  // The refused start still counts, so this is a further start: answered
  // 1, its table and path unread, and the plug-in stays unstarted.
  EXPECT_EQ(session->Init(&acceptable, library), 1);
  EXPECT_EQ(session->Start(), 0);
  EXPECT_EQ(ServiceCallsSince(mark), 0);
  EXPECT_EQ(host->Accounts().Memory().blocksGiven, 0);
  host->Interface()->path->Destroy(library);
  session->Unload();
  finished = true;
  ExpectClean();
}

TEST_F(EntryProtocolTest, HookAnswersArePassedOn) {
  UseFolder({.standardSet = false});
  hostkit::Session::Launched launched = Launch();
  ASSERT_EQ(launched.init, 1);
  EXPECT_EQ(launched.message, 1);
  EXPECT_EQ(launched.start, 0) << "a FALSE start answers 0, not -1";
  EXPECT_EQ(session->Message(KF_MSG_RELOAD_STARTUP_SET), 1) << "no start-up set: handled";
  WriteBytes(folder->SetFile("startup"), "not a set");
  EXPECT_EQ(session->Message(KF_MSG_RELOAD_STARTUP_SET), -1) << "a failed load: not handled";
  Finish();
}

// Before a start was accepted the table may be missing or of an unknown
// layout, so the hooks must not reach it.
struct UnstartedCase {
  const char* name;
  int32_t version;  // 0: no KF_ACTION_INIT at all
};

std::ostream& operator<<(std::ostream& out, const UnstartedCase& c) { return out << c.name; }

class UnstartedTest : public PluginTest, public ::testing::WithParamInterface<UnstartedCase> {};

TEST_P(UnstartedTest, StartAndMessagesMakeNoHostCall) {
  hostkit::HostOptions options;
  if (GetParam().version != 0) options.version = GetParam().version;
  MakeHost(options);
  ASSERT_TRUE(session->Load());
  if (GetParam().version != 0) { ASSERT_EQ(session->Init(), -3); }
  int64_t mark = host->Calls().ServiceCallCount();
  EXPECT_EQ(session->Start(), 0);
  EXPECT_EQ(session->Message(KF_MSG_INIT_RESOURCES), -1);
  EXPECT_EQ(session->Message(KF_MSG_RELOAD_STARTUP_SET), -1);
  EXPECT_EQ(ServiceCallsSince(mark), 0);
  EXPECT_TRUE(host->Commands().Commands().empty());
  session->Unload();
  finished = true;
  ExpectClean();
}

INSTANTIATE_TEST_SUITE_P(States, UnstartedTest,
                         ::testing::Values(UnstartedCase{"before_any_start", 0},
                                           UnstartedCase{"after_a_refused_start", 10999}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryProtocolTest, UnloadWithoutAnEndGivesTheResourcesBack) {
  LaunchStarted();
  session->DestroyCommands();
  session->Unload();
  EXPECT_FALSE(hostkit::PluginLibrary::IsMapped(BuiltPluginFile())) << "the library stayed loaded";
  EXPECT_EQ(host->Accounts().Values(ValueKind::kResources).Live(), 0);
  EXPECT_EQ(host->Calls().Count("resource.Free"), 1);
  finished = true;
  // Without an end the entry still holds its copy of the library's path, a
  // block with a path in it, and nothing else; no rule was broken.
  const std::vector<std::string> imbalances = host->Accounts().Imbalances();
  ASSERT_EQ(imbalances.size(), 2u) << ::testing::PrintToString(imbalances);
  EXPECT_TRUE(imbalances[0].starts_with("memory: 1 block(s) ")) << imbalances[0];
  EXPECT_EQ(imbalances[1], "path: 1 value(s) not destroyed");
  EXPECT_EQ(host->Problems(), std::vector<std::string>{});
}

TEST_F(EntryProtocolTest, MessageIdIsReadFromTheLowHalfOfTheArgument) {
  if (sizeof(void*) < 8) GTEST_SKIP() << "a 32-bit argument has no upper half";
  LaunchStarted();
  uint64_t noisy = (uint64_t{0xDEADBEEF} << 32) | KF_MSG_RELOAD_STARTUP_SET;
  int64_t loads = host->Calls().Count("shortcut.LoadSet");
  EXPECT_EQ(session->Main(KF_ACTION_MESSAGE, reinterpret_cast<void*>(static_cast<uintptr_t>(noisy))), 1);
  EXPECT_EQ(host->Calls().Count("shortcut.LoadSet"), loads + 1);
  Finish();
}

}  // namespace
}  // namespace keyfold_test
