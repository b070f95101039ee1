// The host's services as the plug-in meets them, called through the C table
// directly: files, folder listing, message boxes, the allocator, value
// accounting, planned refusals and the record of calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string_view>

#ifdef _WIN32
#include "hostkit/windows_headers.h"
#endif

#include "hostkit/faults.h"
#include "hostkit/host.h"
#include "hostkit/path_rules.h"
#include "hostkit/session.h"
#include "hostkit/queued_user.h"
#include "tests/support/temp_folder.h"

namespace keyfold_test {
namespace {

namespace fs = std::filesystem;
using hostkit::ValueKind;

// Gives each test a host of its own over a fresh folder, with a queued user in place of a person.
// Members are built in the order they are declared, and that order matters: the host takes the
// folder and the user, and the table t is taken from the host. The destructor's body runs before
// any member goes, so the paths are handed back while the host still lives.
class HostServicesTest : public ::testing::Test {
 protected:
  // One folder serves as both of the folders the host is given. GetFolder is later expected to
  // answer with it.
  explicit HostServicesTest(hostkit::HostOptions options = {})
      : host(folder.Path(), folder.Path(), user, std::move(options)), t(*host.Interface()) {}

  ~HostServicesTest() override {
    // Tests that check whether the accounts are balanced make and destroy their values themselves,
    // because a path from Path() stays counted as live until this loop.
    for (KfPath* path : paths_) t.path->Destroy(path);
  }

  // A path value that the fixture destroys at the end.
  KfPath* Path(const fs::path& file) {
    paths_.push_back(t.path->CreateFromText(hostkit::paths::FromFileSystem(file).c_str()));
    return paths_.back();
  }

  std::string Text(const KfPath* path) {
    KfString* text = t.string->Create();
    t.path->GetText(path, text);
    // Copied into a string before the text is destroyed, as the characters belong to the text
    // value and must not be read after it.
    std::string copy = t.string->Chars(text);
    t.string->Destroy(text);
    return copy;
  }

  // The names in `dir`, sorted.
  static std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(hostkit::paths::FromFileSystem(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder;
  hostkit::QueuedUser user;
  hostkit::Host host;
  // A reference into the host, so it must stay declared after it.
  const KfHostInterface& t;

 private:
  // Every path made by Path(), in the order made. The tests must not destroy one of these
  // themselves, or the destructor would hand it back a second time.
  std::vector<KfPath*> paths_;
};

// One row of the copy tests: what lies at the source and the target beforehand, the flags passed,
// and whether the copy is expected to succeed.
struct CopyCase {
  const char* name;
  bool sourceIsFile;
  bool targetExists;
  // Bit 1 allows an existing target to be replaced: with 3 the old file gives way, with 2 it
  // stays. For a free target name the bit is not needed, as the row with 0 shows.
  int32_t flags;
  bool copied;
};

// GoogleTest prints a parameter with this operator; without it a failure would show the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const CopyCase& c) { return out << c.name; }

class CopyFileTest : public HostServicesTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyFileTest, CopiesWholeOrLeavesTheTargetAlone) {
  const CopyCase& c = GetParam();
  const fs::path dir = folder.Path() / "sets";
  fs::create_directory(dir);
  if (c.sourceIsFile) {
    WriteBytes(dir / "source", std::string(200000, 's'));
  } else {
    // A folder under the source's name, so the source exists and yet cannot be copied as a file.
    fs::create_directory(dir / "source");
  }
  if (c.targetExists) WriteBytes(dir / "target", "old");

  // The table is a C interface and answers with a number, which is turned into a bool before it is
  // compared.
  EXPECT_EQ(t.file->CopyFile(Path(dir / "source"), Path(dir / "target"), c.flags) != 0, c.copied);
  if (c.copied) {
    EXPECT_EQ(ReadBytes(dir / "target"), std::string(200000, 's'));
  } else if (c.targetExists) {
    // A refused copy must leave the old bytes in place; having answered "no" is not enough.
    EXPECT_EQ(ReadBytes(dir / "target"), "old");
  } else {
    EXPECT_FALSE(fs::exists(dir / "target"));
  }
  // The source is there in every case, and the target if it was copied or was there before. The
  // listing is compared whole, so one extra name of any kind fails the test.
  const std::vector<std::string> expected =
      c.copied || c.targetExists ? std::vector<std::string>{"source", "target"}
                                 : std::vector<std::string>{"source"};
  EXPECT_EQ(Names(dir), expected) << "a temporary file stayed behind";
}

// The last argument turns each row's name into the end of the test's name. GoogleTest accepts
// letters, digits and underscores there and needs every name to be different.
INSTANTIATE_TEST_SUITE_P(
    Copies, CopyFileTest,
    ::testing::Values(CopyCase{"new_target", true, false, 3, true},
                      CopyCase{"new_target_without_flags", true, false, 0, true},
                      CopyCase{"replaces_with_flag_1", true, true, 3, true},
                      CopyCase{"keeps_existing_without_flag_1", true, true, 2, false},
                      CopyCase{"source_is_a_folder", false, false, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostServicesTest, CopyFromAMissingSourceOrIntoAMissingFolderFails) {
  WriteBytes(folder.Path() / "source", "s");
  EXPECT_FALSE(t.file->CopyFile(Path(folder.Path() / "none"), Path(folder.Path() / "target"), 3));
  EXPECT_FALSE(t.file->CopyFile(Path(folder.Path() / "source"), Path(folder.Path() / "no" / "target"), 3));
  // The source is still the only entry: neither failed copy left a target behind, and the missing
  // folder "no" was not made on the way.
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"source"});
}

TEST_F(HostServicesTest, FileExistsTellsFilesFromFolders) {
  WriteBytes(folder.Path() / "file", "x");
  fs::create_directory(folder.Path() / "dir");
  // The second argument picks what is asked for: 0 a file, 1 a folder. An entry of the other kind
  // answers "no", just as a missing one does.
  EXPECT_TRUE(t.file->FileExists(Path(folder.Path() / "file"), 0));
  EXPECT_FALSE(t.file->FileExists(Path(folder.Path() / "file"), 1));
  EXPECT_TRUE(t.file->FileExists(Path(folder.Path() / "dir"), 1));
  EXPECT_FALSE(t.file->FileExists(Path(folder.Path() / "dir"), 0));
  EXPECT_FALSE(t.file->FileExists(Path(folder.Path() / "none"), 0));
}

// A save replaces a file only when the host last told the plug-in that the
// file is there; any other is kept, as another host may have made it since.
TEST_F(HostServicesTest, SaveSetReplacesOnlyAFileThePluginWasToldIsThere) {
  const fs::path set = folder.Path() / "Rig.shortcut";
  const std::string theirs = "another host's set";
  // Reads the file anew at each call. Any set the host saved would differ from this text, so "not
  // kept" means that the save really wrote.
  const auto kept = [&] { return keyfold_test::ReadBytes(set) == theirs; };

  // Never asked about: kept, and the reason names what happened.
  WriteBytes(set, theirs);
  EXPECT_FALSE(t.shortcut->SaveSet(Path(set)));
  EXPECT_TRUE(kept());
  // Stops the test if no refusal was recorded, since the next line reaches into the optional.
  ASSERT_TRUE(host.LastRefusedRequest().has_value());
  EXPECT_NE(host.LastRefusedRequest()->fault.what.find("a file was made at this name after it was found missing"),
            std::string::npos)
      << host.LastRefusedRequest()->fault.what;

  // Found missing, then made by another host before the save: kept.
  fs::remove(set);
  // The answer matters beyond this check: the host remembers having said that the file is missing,
  // which decides the save that follows.
  EXPECT_FALSE(t.file->FileExists(Path(set), 0));
  WriteBytes(set, theirs);
  EXPECT_FALSE(t.shortcut->SaveSet(Path(set)));
  EXPECT_TRUE(kept());

  // Found there: replaced. Found there once, then missing: not.
  EXPECT_TRUE(t.file->FileExists(Path(set), 0));
  // The bytes at the name are the same as in the refused saves above. What changed is the last
  // answer given to the plug-in.
  EXPECT_TRUE(t.shortcut->SaveSet(Path(set)));
  EXPECT_FALSE(kept());
  WriteBytes(set, theirs);
  EXPECT_TRUE(t.file->FileExists(Path(set), 0));
  fs::remove(set);
  // The file was reported there two lines above and is now reported missing. The later answer
  // replaces the earlier one, so the save below must keep the file made in between.
  EXPECT_FALSE(t.file->FileExists(Path(set), 0));
  WriteBytes(set, theirs);
  EXPECT_FALSE(t.shortcut->SaveSet(Path(set)));
  EXPECT_TRUE(kept());

  // A new name is saved; a folder in the way keeps its own reason.
  EXPECT_TRUE(t.shortcut->SaveSet(Path(folder.Path() / "New.shortcut")));
  fs::create_directory(folder.Path() / "Dir.shortcut");
  EXPECT_FALSE(t.shortcut->SaveSet(Path(folder.Path() / "Dir.shortcut")));
  // The plain reason of the system for a folder, and not the text about a file made in the
  // meantime, although this name was never asked about.
  EXPECT_EQ(host.LastRefusedRequest()->fault.what, std::make_error_code(std::errc::is_a_directory).message());
}

TEST_F(HostServicesTest, GetFolderKnowsTheUserFolderOnly) {
  KfPath* out = Path("");
  EXPECT_TRUE(t.file->GetFolder(KF_FOLDER_USER, out));
  EXPECT_EQ(Text(out), hostkit::paths::FromFileSystem(folder.Path()));
  // The path still holds the user folder from the call above. For a folder number the host does
  // not know, it has to be emptied as well as answered with "no", so that no old value passes for
  // a result.
  EXPECT_FALSE(t.file->GetFolder(7, out));
  EXPECT_EQ(Text(out), "");
}

// The same fixture with a host that lists folders by name and tells packages from folders.
class SortedListingTest : public HostServicesTest {
 protected:
  // Static because it runs to make the argument of the base class's constructor, before there is
  // an object to call it on.
  static hostkit::HostOptions ByName() {
    hostkit::HostOptions options;
    // A fixed order lets the test compare the listing as it comes, without sorting it, so the
    // order itself is tested too.
    options.folderOrder = hostkit::FolderOrder::kByName;
    // Folders of this name are packages; a file of that name is a file.
    options.isPackage = [](std::string_view name) { return name.starts_with("app"); };
    return options;
  }
  SortedListingTest() : HostServicesTest(ByName()) {}
};

TEST_F(SortedListingTest, BrowserReportsNamesFoldersPackagesAndHiddenEntries) {
  const fs::path dir = folder.Path() / "sets";
  fs::create_directory(dir);
  WriteBytes(dir / "b.shortcut", "x");
  WriteBytes(dir / ".hidden.shortcut", "x");
  // The two folders and the two "app" names tell the rules apart: "sub" is a plain folder, "app" a
  // folder whose name makes it a package, and "app2" a file for which the same name rule must have
  // no effect.
  fs::create_directory(dir / "sub.shortcut");
  fs::create_directory(dir / "app.shortcut");
  WriteBytes(dir / "app2.shortcut", "x");
#ifdef _WIN32
  // Hidden by its attribute, as Explorer hides it, whatever its name.
  WriteBytes(dir / "c.shortcut", "x");
  ASSERT_TRUE(SetFileAttributesW((dir / "c.shortcut").c_str(), FILE_ATTRIBUTE_HIDDEN));
#endif

  KfBrowser* browser = t.browser->Create();
  ASSERT_NE(browser, nullptr);
  KfPath* name = Path("");
  // The browser exists but has not been given a folder yet, so every question about an entry has
  // to be answered with "no".
  EXPECT_FALSE(t.browser->IsFolder(browser)) << "no entry before the first step";
  EXPECT_FALSE(t.browser->GetFileName(browser, name)) << "no entry to name before the first step";
  ASSERT_TRUE(t.browser->Init(browser, Path(dir), 0));
  std::vector<std::string> seen;
  // Next moves on before it answers, so the first call reaches the first entry, and it answers
  // "no" once there are no more.
  while (t.browser->Next(browser)) {
    EXPECT_TRUE(t.browser->GetFileName(browser, name));
    // The same path value is filled again for every entry, so its text is copied out before the
    // next step.
    std::string entry = Text(name);
    // Each property adds a word, so an entry with two of them would show both. A package is
    // expected without the word "folder", though it is one on the disk.
    if (t.browser->IsFolder(browser)) entry += " folder";
    if (t.browser->IsHidden(browser)) entry += " hidden";
    if (t.browser->IsPackage(browser)) entry += " package";
    seen.push_back(entry);
  }
  std::vector<std::string> expected = {".hidden.shortcut hidden", "app.shortcut package", "app2.shortcut",
                                       "b.shortcut", "sub.shortcut folder"};
#ifdef _WIN32
  // Position 4 is just behind "b.shortcut" and in front of "sub.shortcut", where the name belongs
  // in sorted order.
  expected.insert(expected.begin() + 4, "c.shortcut hidden");
#endif
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(t.browser->Next(browser)) << "stepping past the end";
  // Starting on a missing folder fails, and the step after it must answer "no" as well, without
  // going back to the listing from before.
  EXPECT_FALSE(t.browser->Init(browser, Path(folder.Path() / "none"), 0));
  EXPECT_FALSE(t.browser->Next(browser));
  t.browser->Destroy(browser);
}

TEST_F(HostServicesTest, MessageBoxesAskTheUser) {
  // Three answers for five boxes: a box that only tells must not use one up. The first two go to
  // the two questions, and the third has to be left for the box with Yes, No and Cancel.
  user.Answer(true).Answer(false).Answer(true);
  KfString* text = t.string->CreateFromText("Replace?");
  EXPECT_EQ(t.message->Show(text, KF_DIALOG_QUESTION), KF_ANSWER_YES);
  EXPECT_EQ(t.message->Show(text, KF_DIALOG_QUESTION), KF_ANSWER_NO);
  EXPECT_EQ(t.message->Show(text, KF_DIALOG_MESSAGE), KF_ANSWER_OK);
  // The buttons alone decide, whatever the icon: Yes, No and Cancel ask
  // too, and one OK button with a question icon only tells.
  EXPECT_EQ(t.message->Show(text, KF_DIALOG_BUTTONS_YES_NO_CANCEL | KF_DIALOG_ICON_EXCLAMATION), KF_ANSWER_YES);
  EXPECT_EQ(t.message->Show(text, KF_DIALOG_BUTTONS_OK | KF_DIALOG_ICON_QUESTION), KF_ANSWER_OK);
  t.string->Destroy(text);
  // The three boxes that asked are recorded as questions and the two with a lone OK button as
  // messages, so each text shows which way its box was taken.
  EXPECT_EQ(user.questions, (std::vector<std::string>{"Replace?", "Replace?", "Replace?"}));
  EXPECT_EQ(user.messages, (std::vector<std::string>{"Replace?", "Replace?"}));
}

TEST_F(HostServicesTest, FileSelectorFillsThePathOrEmptiesIt) {
  // Two choices are queued, one for each call below: a file, then the user closing the selector
  // without one.
  user.Choose("/some/set.shortcut").ChooseNothing();
  KfString* title = t.string->CreateFromText("Choose");
  KfPath* chosen = Path("old");
  EXPECT_TRUE(t.file->SelectFile(chosen, 0, 0, title));
  EXPECT_EQ(Text(chosen), "/some/set.shortcut");
  EXPECT_FALSE(t.file->SelectFile(chosen, 0, 0, title));
  // After a cancelled choice the path must not keep the file chosen before, which the caller could
  // take for a new answer.
  EXPECT_EQ(Text(chosen), "");
  t.string->Destroy(title);
  EXPECT_EQ(user.selectorTitles, (std::vector<std::string>{"Choose", "Choose"}));
}

TEST_F(HostServicesTest, AllocatorCountsBlocksAndFailsAsPlanned) {
  // Calls are numbered from 1, so of the three below the second fails and the third works again.
  host.Faults().RefuseCall("memory.Alloc", 2);
  void* first = t.memory->Alloc(40);
  void* second = t.memory->Alloc(8);
  // A request for no bytes still gives a block that is not null and has to be freed like any
  // other.
  void* third = t.memory->Alloc(0);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  // Blocks of 40 and 0 bytes were given. The refused request for 8 counts neither as a block nor
  // in the bytes.
  EXPECT_EQ(host.Accounts().Memory().blocksGiven, 2);
  EXPECT_EQ(host.Accounts().Memory().bytesGiven, 40);

  // The count starts again with the new plan, although three calls went before: the next call
  // passes, and every one from the second on is refused.
  host.Faults().RefuseFrom("memory.Alloc", 2);
  void* fourth = t.memory->Alloc(1);
  EXPECT_NE(fourth, nullptr);
  EXPECT_EQ(t.memory->Alloc(1), nullptr);
  EXPECT_EQ(t.memory->Alloc(1), nullptr);

  for (void* block : {first, third, fourth}) t.memory->Free(block);
  // Freeing null is allowed: it reports no problem and leaves the accounts as they are.
  t.memory->Free(nullptr);
  EXPECT_TRUE(host.Accounts().Balanced()) << ::testing::PrintToString(host.Accounts().Imbalances());
  // The 40, 0 and 1 bytes of the three blocks that were given. The sizes come from the host's own
  // record, as Free is passed a pointer and nothing else.
  EXPECT_EQ(host.Accounts().Memory().bytesReturned, 41);
  EXPECT_TRUE(host.Problems().empty());

  int local = 0;
  // The address of a local variable, which the allocator never handed out. The host reports it as
  // a problem instead of passing it on to be freed.
  t.memory->Free(&local);
  EXPECT_EQ(host.Problems().size(), 1u) << "freeing what the allocator never gave";
}

TEST_F(HostServicesTest, ValuesAreCountedAndBrokenRulesReported) {
  KfPath* path = t.path->CreateFromText("/a");
  KfString* text = t.string->Create();
  EXPECT_EQ(host.Accounts().Values(ValueKind::kPath).Live(), 1);
  EXPECT_FALSE(host.Accounts().Balanced());
  t.path->Destroy(path);
  t.string->Destroy(text);
  EXPECT_TRUE(host.Accounts().Balanced());
  EXPECT_TRUE(host.Problems().empty());

  // The pointer is dead from here on. The host must recognise that without trusting what it points
  // to, and answer with a recorded problem.
  t.path->Destroy(path);                               // twice
  EXPECT_FALSE(t.path->IsEmpty(path));                 // dead
  EXPECT_EQ(t.path->CreateFromString(nullptr), nullptr);  // null
  // One problem for each of the three lines above: destroyed twice, used when dead, and null given
  // for a text.
  EXPECT_EQ(host.Problems().size(), 3u);
  // The second Destroy was reported but not counted, or more paths would have been destroyed than
  // created.
  EXPECT_TRUE(host.Accounts().Balanced());

  // A text passed as a path, or a pointer into a live path, names no path.
  KfString* other = t.string->CreateFromText("");
  KfPath* live = t.path->Create();
  // The text is empty, so if it were read as a path the answer would be "yes". The "no" shows that
  // it was turned away.
  EXPECT_FALSE(t.path->IsEmpty(reinterpret_cast<KfPath*>(other)));
  // Points 8 bytes into a path that is live and empty. A pointer names a value only if it is
  // exactly the one handed out; the next line asks with that one and gets "yes".
  EXPECT_FALSE(t.path->IsEmpty(reinterpret_cast<KfPath*>(reinterpret_cast<char*>(live) + 8)));
  EXPECT_TRUE(t.path->IsEmpty(live));
  // The three from before and one for each wrong pointer. The proper call on the live path adds
  // none.
  EXPECT_EQ(host.Problems().size(), 5u);
  t.string->Destroy(other);
  t.path->Destroy(live);
  EXPECT_TRUE(host.Accounts().Balanced());
}

// A value of any kind still out is an imbalance that names its kind, kept
// in a store of its own (the pools of paths and texts) or not.
TEST(Accounting, EveryKindOfValueStillOutIsReported) {
  // The names are the ones used in the reports, so this table ties each kind to its wording.
  const struct {
    ValueKind kind;
    const char* name;
  } kinds[] = {{ValueKind::kPath, "path"},       {ValueKind::kString, "string"}, {ValueKind::kContainer, "container"},
               {ValueKind::kBrowser, "browser"}, {ValueKind::kBitmap, "bitmap"}, {ValueKind::kDialog, "dialog"},
               {ValueKind::kResources, "resources"}};
  // Fails to compile when a kind is added without a row here, so a new kind cannot go untested.
  static_assert(std::size(kinds) == hostkit::kValueKindCount);
  for (const auto& k : kinds) {
    // Each kind is counted in both ways: by number alone, as for a pool, or by the address of the
    // value.
    for (const bool pooled : {false, true}) {
      hostkit::Accounting accounts;
      int value = 0;
      if (pooled) {
        accounts.CountCreated(k.kind);
      } else {
        // The address serves to identify the value; the int behind it stands for any object.
        accounts.Created(k.kind, &value);
      }
      EXPECT_FALSE(accounts.Balanced()) << k.name;
      // Compares the whole list, so exactly one line is expected and no other kind may be named.
      EXPECT_EQ(accounts.Imbalances(), std::vector<std::string>{std::string(k.name) + ": 1 value(s) not destroyed"});
      if (pooled) {
        accounts.CountDestroyed(k.kind);
      } else {
        // Answers whether the address was known as a live value of this kind, which the counting
        // by number cannot tell.
        EXPECT_TRUE(accounts.Destroyed(k.kind, &value)) << k.name;
      }
      EXPECT_TRUE(accounts.Balanced()) << k.name;
    }
  }
}

TEST_F(HostServicesTest, RefusedValueOperationsAnswerEmptyAndChangeNothing) {
  host.Faults().RefuseFrom("path.Create", 2);
  KfPath* first = t.path->Create();
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(t.path->Create(), nullptr);
  host.Faults().RefuseCall("path.Join", 1);
  // Made through another function, so the plan that refuses every further path.Create does not
  // reach it.
  KfPath* name = t.path->CreateFromText("x");
  t.path->Join(first, name);
  // The refused Join has no answer to give, so all that shows is that the path is unchanged. The
  // second Join passes and joins "x" to an empty path without a separator in front.
  EXPECT_EQ(Text(first), "");
  t.path->Join(first, name);
  EXPECT_EQ(Text(first), "x");
  t.path->Destroy(first);
  t.path->Destroy(name);
  // The empty path and the one made from "x". The refused Create made nothing and is not counted.
  EXPECT_EQ(host.Accounts().Values(ValueKind::kPath).created, 2);
  EXPECT_TRUE(host.Accounts().Balanced());
}

// The list of table functions decides what a plan may refuse: everything but
// what gives a value back; and what any host may refuse leaves out the
// operations that have no answer for "no".
TEST(FaultPlan, EveryListedFunctionButGivingBackCanBeRefused) {
  for (const std::string& name : hostkit::TableFunctionNames()) {
    // A new plan for every name, so no entry from an earlier turn can affect the result.
    hostkit::FaultPlan plan;
    // Giving back is told by the end of the name. A new function that returns a value under
    // another ending would be expected to be refusable here.
    const bool givesBack = name.ends_with(".Destroy") || name.ends_with(".Free");
    if (givesBack) {
      EXPECT_THROW(plan.RefuseFrom(name, 1), std::invalid_argument) << name;
    } else {
      EXPECT_NO_THROW(plan.RefuseFrom(name, 1)) << name;
    }
  }
  const auto& anyHost = hostkit::FunctionsAnyHostMayRefuse();
  auto listed = [&](const char* name) { return std::find(anyHost.begin(), anyHost.end(), name) != anyHost.end(); };
  EXPECT_TRUE(listed("path.Create") && listed("container.SetString") && listed("browser.Next"));
  // Join and Length are left out for want of an answer that means "no", Destroy and Free because
  // they give something back.
  EXPECT_FALSE(listed("path.Join") || listed("string.Length") || listed("path.Destroy") || listed("memory.Free"));
}

// Paths and texts share one implementation: a plan on one kind's function
// reaches that kind alone, and each is counted under its own name.
TEST_F(HostServicesTest, SharedTextFunctionsAnswerUnderTheirOwnNames) {
  KfPath* path = t.path->CreateFromText("/a");
  KfString* text = t.string->CreateFromText("b");
  for (const char* refused : {"path.Copy", "string.Copy"}) {
    // Drops the plan of the turn before, so that exactly one of the two functions is refused in
    // each turn.
    host.Faults().Clear();
    host.Faults().RefuseCall(refused, 1);
    KfPath* pathCopy = t.path->Copy(path);
    KfString* textCopy = t.string->Copy(text);
    // Each turn expects one copy to fail and the other to succeed, so a plan that reached both
    // kinds, or the wrong one, fails one of the next two checks.
    const bool pathRefused = std::string_view(refused) == "path.Copy";
    EXPECT_EQ(pathCopy == nullptr, pathRefused) << refused;
    EXPECT_EQ(textCopy == nullptr, !pathRefused) << refused;
    EXPECT_EQ(host.Faults().Refused(refused), 1) << refused;
    // One of the two copies is null in each turn. Destroying null must be allowed, as no problem
    // may have been recorded by the end.
    t.path->Destroy(pathCopy);
    t.string->Destroy(textCopy);
  }
  // A path assigned to itself must keep its text, which would be lost if the target were cleared
  // before the source was read.
  t.path->Assign(path, path);
  EXPECT_EQ(Text(path), "/a");
  // Refused calls are counted as well: in each of the two turns path.Copy was called once, refused
  // in the first and answered in the second.
  EXPECT_EQ(host.Calls().Count("path.Copy"), 2);
  EXPECT_EQ(host.Calls().Count("string.Copy"), 2);
  EXPECT_EQ(host.Calls().Count("path.Assign"), 1);
  EXPECT_EQ(host.Calls().Count("string.Assign"), 0);
  t.path->Destroy(path);
  t.string->Destroy(text);
  EXPECT_TRUE(host.Accounts().Balanced()) << ::testing::PrintToString(host.Accounts().Imbalances());
  EXPECT_TRUE(host.Problems().empty()) << ::testing::PrintToString(host.Problems());
}

TEST(FaultPlan, RefusesUnknownNamesAndGivingBack) {
  hostkit::FaultPlan plan;
  // Close to the real name file.FileExists, which is accepted below. A mistyped plan fails at once
  // instead of refusing nothing unnoticed.
  EXPECT_THROW(plan.RefuseFrom("file.Exists", 1), std::invalid_argument);
  EXPECT_THROW(plan.RefuseFrom("path.Destroy", 1), std::invalid_argument);
  EXPECT_THROW(plan.RefuseCall("memory.Free", 1), std::invalid_argument);
  // The name is right but the number is not, as the first call is number 1.
  EXPECT_THROW(plan.RefuseFrom("file.FileExists", 0), std::invalid_argument);
  EXPECT_NO_THROW(plan.RefuseFrom("file.FileExists", 1));
}

// A count of a name no call has would read 0 for ever: refused, as is a
// call into the plug-in under a name the log does not list.
TEST(CallLog, CountsOnlyNamesACallCanHave) {
  hostkit::CallLog log;
  EXPECT_THROW(log.Count("file.Exists"), std::invalid_argument);
  EXPECT_THROW(log.Count("BuildMenu"), std::invalid_argument);
  EXPECT_THROW(log.CountCall("BuildMenu", hostkit::CallRecord::Direction::kToPlugin), std::invalid_argument);
  // A known name that has not been called yet reads 0 and does not throw, unlike the unknown names
  // above.
  EXPECT_EQ(log.Count("file.FileExists"), 0);
  EXPECT_EQ(log.Count("RunSubCommand"), 0);
  log.CountCall("RunSubCommand", hostkit::CallRecord::Direction::kToPlugin);
  EXPECT_EQ(log.Count("RunSubCommand"), 1);
}

TEST_F(HostServicesTest, ServiceCallsAreRecordedAndValueOperationsOnlyCounted) {
  KfPath* file = Path(folder.Path() / "none");
  // Clears the record after the path is made, so that making it does not count among the calls
  // checked below.
  host.Calls().Clear();
  t.file->FileExists(file, 0);
  t.path->IsEmpty(file);
  ASSERT_EQ(host.Calls().Records().size(), 1u);
  // Records quote texts with backslashes doubled.
  std::string quoted;
  // On Windows every separator in the folder's path is a backslash and appears twice in the
  // record; elsewhere the loop usually copies the text as it is.
  for (char c : hostkit::paths::FromFileSystem(folder.Path() / "none")) {
    if (c == '\\') quoted += '\\';
    quoted += c;
  }
  EXPECT_EQ(host.Calls().Records()[0].Line(), "file.FileExists(\"" + quoted + "\", 0) -> FALSE");
  EXPECT_EQ(host.Calls().Count("path.IsEmpty"), 1);
  // Counts both calls, the recorded one and the one that was merely counted, so it can be larger
  // than the number of records.
  EXPECT_EQ(host.Calls().ServiceCallCount(), 2);

  host.Calls().SetRecordValueOperations(true);
  t.path->IsEmpty(file);
  // The setting works from here on: the earlier IsEmpty is not added afterwards, so there are two
  // records and not three.
  ASSERT_EQ(host.Calls().Records().size(), 2u);
  EXPECT_EQ(host.Calls().Records()[1].name, "path.IsEmpty");
  EXPECT_EQ(host.Calls().Records()[1].answer, "FALSE");
}

// A load or save carries its set file as a value, bindings once done: a
// name that the text of its record escapes ("\u202e") is there as it is,
// and so is the file of a call refused by a plan or by the file system.
TEST_F(HostServicesTest, SetFileCallsCarryTheirFileAsAValue) {
  // The three bytes are U+202E in UTF-8. The escape ends at "left" because 'l' is not a
  // hexadecimal digit; a letter from a to f there would become part of it.
  const fs::path set = folder.Path() / hostkit::paths::ToFileSystem("right\xE2\x80\xAEleft.shortcut");
  const fs::path inTheWay = folder.Path() / "folder.shortcut";
  fs::create_directory(inTheWay);
  host.Calls().Clear();
  // Four calls follow, one for each expected row: a save that works, a load that adds, a save onto
  // a folder, and a load that the plan refuses.
  t.shortcut->SaveSet(Path(set));
  t.shortcut->LoadSet(Path(set), KF_SHORTCUTS_ADD);
  t.shortcut->SaveSet(Path(inTheWay));
  host.Faults().RefuseCall("shortcut.LoadSet", 1);
  t.shortcut->LoadSet(Path(set), KF_SHORTCUTS_REPLACE);
  // Read after all four calls. The two finished calls must both carry this number, so loading the
  // set just saved is expected to leave the count as it was.
  const std::size_t bindings = host.Shortcuts().Bindings().size();
  const struct {
    fs::path file;
    bool adds;
    // Empty for the two calls that were not carried out, as there is no result to count.
    std::optional<std::size_t> bindings;
  } expected[] = {{set, false, bindings}, {set, true, bindings}, {inTheWay, false, {}}, {set, false, {}}};
  std::vector<hostkit::CallRecord> calls = host.Calls().ServiceCalls();
  // The paths made along the way and other services are not the subject, so what remains are the
  // calls of the shortcut table, in the order they were made.
  std::erase_if(calls, [](const hostkit::CallRecord& call) { return !call.name.starts_with("shortcut."); });
  // Must hold before the loop, which uses the same index for both lists.
  ASSERT_EQ(calls.size(), std::size(expected));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // Stops at a call that carries no file, before the lines below reach into it.
    ASSERT_TRUE(calls[i].setFile) << calls[i].Line();
    EXPECT_EQ(calls[i].setFile->file, expected[i].file) << calls[i].Line();
    EXPECT_EQ(calls[i].setFile->adds, expected[i].adds) << calls[i].Line();
    EXPECT_EQ(calls[i].setFile->bindings, expected[i].bindings) << calls[i].Line();
  }
  EXPECT_TRUE(calls.back().refused);
}

TEST_F(HostServicesTest, SecondHostIsRefusedWhileOneIsCurrent) {
  hostkit::QueuedUser other;
  // The fixture's own host is the current one here, so a second must throw from its constructor.
  EXPECT_THROW(hostkit::Host(folder.Path(), folder.Path(), other), std::logic_error);
}

TEST_F(HostServicesTest, SessionReportsALibraryThatDoesNotLoad) {
  // The file exists, so what fails is loading it and not finding it.
  WriteBytes(folder.Path() / "Keyfold.cdl64", "not a library");
  hostkit::Session session(host, folder.Path() / "Keyfold.cdl64");
  // A library that does not load is reported in the result of Launch, not by an exception, and the
  // reason can be read from the session afterwards.
  EXPECT_FALSE(session.Launch().loaded);
  EXPECT_FALSE(session.Library().Error().empty());
}

}  // namespace
}  // namespace keyfold_test
