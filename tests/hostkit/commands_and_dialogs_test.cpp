// The host's side of commands and modal dialogs, driven by a small fake
// plug-in made of C callbacks.
#include <gtest/gtest.h>

#include <tuple>

#include "hostkit/host.h"
#include "hostkit/path_rules.h"
#include "hostkit/queued_user.h"
#include "tests/support/temp_folder.h"

namespace keyfold_test {
namespace {

namespace fs = std::filesystem;

// The table the fake plug-in calls, as a plug-in keeps it from KF_ACTION_INIT.
const KfHostInterface* table = nullptr;

// ---- a fake command ------------------------------------------------------------
struct FakeCommand {
  std::vector<std::pair<int32_t, const char*>> menu;
  int destroyed = 0;
};

// The text is destroyed as soon as it is stored, before the host reads the menu, so a label that
// comes out right later does not depend on this text still being there.
void Store(KfContainer* menu, int32_t id, const char* label) {
  KfString* text = table->string->CreateFromText(label);
  table->container->SetString(menu, id, text);
  table->string->Destroy(text);
}

// Stores the entries in vector order, repeats included, so the order and the merging a test sees
// in the finished menu are the host's doing.
KfBool KF_CDECL BuildSubMenu(void* object, void*, KfContainer* menu) {
  for (const auto& [id, label] : static_cast<FakeCommand*>(object)->menu) Store(menu, id, label);
  return 1;
}
// Accepts id 7 alone, so a test can tell the plug-in's own answer from a fixed one.
KfBool KF_CDECL RunSubCommand(void*, void*, int32_t id) { return id == 7; }
// Counts instead of deleting, since the object lives on the test's stack; a count above 1 would
// mean the host destroyed it twice.
void KF_CDECL DestroyCommand(void* object) { ++static_cast<FakeCommand*>(object)->destroyed; }

const KfCommandHooks kHooks = {RunSubCommand, BuildSubMenu, DestroyCommand};

// ---- a fake dialog -----------------------------------------------------------------
struct FakeDialog {
  KfDialog* handle = nullptr;
  const KfResources* resources = nullptr;
  int32_t layout = 7;
  bool keepsOpen = false;  // its answer whenever the host asks to close
  std::vector<int32_t> commands;
  std::string field;       // the edit field's text at the last command
};

// The host hands back the pointer given to Create, which Run sets to the FakeDialog itself.
FakeDialog& Self(void* self) { return *static_cast<FakeDialog*>(self); }

KfBool KF_CDECL CreateLayout(void* self) {
  // The answer goes straight back to the host, so a layout missing from the resources makes the
  // whole modal run fail.
  return table->dialog->LoadLayout(Self(self).handle, Self(self).resources, Self(self).layout, 0);
}
KfBool KF_CDECL InitValues(void*) { return 1; }
KfBool KF_CDECL Command(void* self, int32_t id) {
  FakeDialog& dialog = Self(self);
  dialog.commands.push_back(id);
  KfString* text = table->string->Create();
  table->dialog->GetFieldText(dialog.handle, 70, text);
  // Copied into a std::string before the text that owns the characters is destroyed on the next
  // line.
  dialog.field = table->string->Chars(text);
  table->string->Destroy(text);
  // This only asks for closing; the host then calls AskClose, which may still refuse. That is how
  // a dialog with keepsOpen records a Cancel and stays open.
  if (id == KF_COMMAND_OK || id == KF_COMMAND_CANCEL) table->dialog->RequestClose(dialog.handle);
  return 1;
}
// True means stay open, so the default of keepsOpen lets the dialog close at the first request.
KfBool KF_CDECL AskClose(void* self) { return Self(self).keepsOpen; }

// Filled by position. CreateLayout, InitValues and AskClose share one signature, so swapping them
// would still compile and break the runs.
const KfDialogCallbacks kCallbacks = {CreateLayout, InitValues, Command, AskClose};

// A user who, when `shows` is set, shows dialogs and message boxes itself,
// as a window does: it takes its dialog steps through OpenDialog and answers
// every box with `boxAnswer`. Otherwise the queued user.
class ShowingUser : public hostkit::QueuedUser {
 public:
  bool shows = false;
  std::vector<hostkit::DialogAction> steps;  // taken in one run
  std::vector<bool> closedBy;                // what each step answered
  std::vector<std::vector<std::string>> fieldsBefore;  // the fields each step found
  int32_t boxAnswer = 0;
  std::vector<int32_t> boxKinds;

  bool RunDialog(hostkit::OpenDialog& dialog) override {
    if (!shows) return false;
    for (const hostkit::DialogAction& step : steps) {
      fieldsBefore.push_back(dialog.Fields());
      closedBy.push_back(dialog.Act(step));
    }
    return true;
  }
  int32_t ShowMessageBox(const std::string& text, int32_t kind) override {
    if (!shows) return hostkit::QueuedUser::ShowMessageBox(text, kind);
    boxKinds.push_back(kind);
    return boxAnswer;
  }
};

class CommandsAndDialogsTest : public ::testing::Test {
 protected:
  // Small bounds let the tests of endless dialogs finish quickly, and those tests count on them: 5
  // refused closes and 20 steps.
  static hostkit::HostOptions Bounds() {
    hostkit::HostOptions options;
    options.maxRefusedCloses = 5;
    options.maxDialogSteps = 20;
    return options;
  }

  CommandsAndDialogsTest() : host(folder.Path(), folder.Path(), user, Bounds()) {
    table = host.Interface();
    fs::create_directories(folder.Path() / "res" / "strings_us");
    WriteBytes(folder.Path() / "res" / "strings_us" / "strings.str", "1 \"one\"\n");
    WriteBytes(folder.Path() / "res" / "dialogs.dlg",
               "DIALOG 7\nEDIT 70\nBUTTON " + std::to_string(KF_COMMAND_OK) + "\nBUTTON " +
                   std::to_string(KF_COMMAND_CANCEL) + "\nEND\n");
    WriteBytes(folder.Path() / "res" / "strings_us" / "dialogs.str",
               "DIALOG 7\n7 \"Name\"\n" + std::to_string(KF_COMMAND_OK) + " \"OK\"\n" +
                   std::to_string(KF_COMMAND_CANCEL) + " \"Cancel\"\nEND\n");
    KfPath* pluginFolder = table->path->CreateFromText(hostkit::paths::FromFileSystem(folder.Path()).c_str());
    resources = table->resource->Load(pluginFolder);
    table->path->Destroy(pluginFolder);
  }

  // The body runs before the members are destroyed, so the resources go back while the host is
  // still there.
  ~CommandsAndDialogsTest() override { table->resource->Free(resources); }

  // Runs `dialog` modally and destroys it; answers OpenModal's answer.
  KfBool Run(FakeDialog& dialog) {
    dialog.resources = resources;
    // The handle is kept before OpenModal runs, because the callbacks called during the run pass
    // it back to the host.
    dialog.handle = table->dialog->Create(&kCallbacks, &dialog);
    KfBool answer = table->dialog->OpenModal(dialog.handle, -1, -1, 0, 0);
    table->dialog->Destroy(dialog.handle);
    return answer;
  }

  bool Register(int32_t id, FakeCommand* object, bool icon) {
    KfString* name = table->string->CreateFromText("Fake");
    KfBitmap* bitmap = nullptr;
    if (icon) {
      // The length 10 is given because the literal holds zero bytes; without it the string would
      // end at the first one, after three characters.
      WriteBytes(folder.Path() / "icon.tif", std::string("II*\0\x08\0\0\0\x01\0", 10) + std::string(16, '\0'));
      bitmap = table->bitmap->Create();
      KfPath* file = table->path->CreateFromText(hostkit::paths::FromFileSystem(folder.Path() / "icon.tif").c_str());
      table->bitmap->LoadFile(bitmap, file);
      table->path->Destroy(file);
    }
    bool registered = table->command->Register(id, name, 0, bitmap, name, object, &kHooks) != 0;
    table->bitmap->Destroy(bitmap);
    table->string->Destroy(name);
    return registered;
  }

  // The order matters: host is built from folder and user, so it has to come after them and is
  // destroyed before them.
  TempFolder folder;
  ShowingUser user;
  hostkit::Host host;
  KfResources* resources = nullptr;
};

TEST_F(CommandsAndDialogsTest, RegistryBuildsTheMenuInTheOrderFirstStored) {
  // 5 starts a run of rising ids that 0 ends; 5 and 7 are stored again,
  // one inside that run and one after it.
  FakeCommand command{{{5, "five"}, {0, ""}, {6, "six" KF_MENU_CHECK_MARK}, {7, "seven"}, {5, "FIVE"}, {7, "SEVEN"}}};
  ASSERT_TRUE(Register(42, &command, true));
  EXPECT_FALSE(Register(42, &command, false)) << "an id taken";
  EXPECT_FALSE(Register(43, nullptr, false)) << "no object";
  ASSERT_NE(host.Commands().Find(42), nullptr);
  EXPECT_TRUE(host.Commands().Find(42)->hasIcon);

  hostkit::SubMenu menu = host.Commands().BuildSubMenu(42);
  EXPECT_TRUE(menu.built);
  // Six stores give four entries. 5 and 7 keep their first places but carry their last labels, and
  // 0 stays second, so the menu is not sorted by id.
  EXPECT_EQ(menu.entries,
            (std::vector<hostkit::MenuEntry>{{5, "FIVE"}, {0, ""}, {6, "six" KF_MENU_CHECK_MARK}, {7, "SEVEN"}}));
  EXPECT_TRUE(menu.entries[1].IsSeparator());
  EXPECT_TRUE(menu.entries[2].Checked());
  EXPECT_EQ(menu.entries[2].Text(), "six");
  EXPECT_TRUE(host.Commands().RunSubCommand(42, 7));
  EXPECT_FALSE(host.Commands().RunSubCommand(42, 8));
  EXPECT_THROW(host.Commands().BuildSubMenu(41), std::out_of_range);

  host.Commands().DestroyAll();
  // The second call finds nothing left to destroy, which the count of 1 below confirms.
  host.Commands().DestroyAll();
  EXPECT_EQ(command.destroyed, 1);
  EXPECT_TRUE(host.Commands().Commands().empty());
  const hostkit::ValueCounts& containers = host.Accounts().Values(hostkit::ValueKind::kContainer);
  // Still 1 after two calls of BuildSubMenu, because the call for the unknown id 41 threw without
  // making a container.
  EXPECT_EQ(containers.created, 1) << "one fresh container per build";
  EXPECT_EQ(containers.Live(), 0);
  EXPECT_TRUE(host.Problems().empty());
}

TEST_F(CommandsAndDialogsTest, ModalRunTypesPressesAndCloses) {
  FakeDialog dialog;
  user.Type("name").PressOk();
  EXPECT_TRUE(Run(dialog));
  EXPECT_EQ(dialog.commands, std::vector<int32_t>{KF_COMMAND_OK});
  EXPECT_EQ(dialog.field, "name");
  // The user notes the title each time it is asked for a step: once for typing and once for OK.
  // Typing itself sends no command, so only OK was recorded above.
  EXPECT_EQ(user.dialogTitles, (std::vector<std::string>{"Name", "Name"}));
  EXPECT_TRUE(host.Problems().empty());
}

TEST_F(CommandsAndDialogsTest, ButtonsNotInTheLayoutAreNotPressed) {
  FakeDialog dialog;
  user.Press(9).PressCancel();
  EXPECT_TRUE(Run(dialog));
  EXPECT_EQ(dialog.commands, std::vector<int32_t>{KF_COMMAND_CANCEL});
}

TEST_F(CommandsAndDialogsTest, DialogThatNeverClosesIsClosedByTheHost) {
  FakeDialog dialog;
  dialog.keepsOpen = true;
  EXPECT_TRUE(Run(dialog));  // the user, with nothing to say, presses Cancel, then the close box
  // Five steps, each refused: Cancel first, whose close request AskClose turns down, then the
  // close box four times. The fifth refusal reaches maxRefusedCloses and the host closes the
  // dialog.
  EXPECT_EQ(user.dialogTitles.size(), 5u);
  EXPECT_EQ(dialog.commands, std::vector<int32_t>{KF_COMMAND_CANCEL}) << "Cancel once, then the close box";
  ASSERT_EQ(host.Problems().size(), 1u);
  EXPECT_NE(host.Problems()[0].find("refused 5"), std::string::npos) << host.Problems()[0];
}

TEST_F(CommandsAndDialogsTest, UserWhoNeverStopsIsStoppedByTheHost) {
  FakeDialog dialog;
  for (int i = 0; i < 30; ++i) user.Type("again");
  EXPECT_TRUE(Run(dialog));
  // Thirty steps are queued and maxDialogSteps is 20, so the host ends the run with ten left over
  // and notes one problem.
  EXPECT_EQ(user.dialogTitles.size(), 20u);
  EXPECT_EQ(host.Problems().size(), 1u);
}

TEST_F(CommandsAndDialogsTest, DialogWithoutALayoutIsNotShown) {
  FakeDialog dialog;
  dialog.layout = 8;  // not in the resources
  EXPECT_FALSE(Run(dialog));
  // No title means the user was not asked for any step. The failure shows in OpenModal's answer
  // alone and is not counted as a problem.
  EXPECT_TRUE(user.dialogTitles.empty());
  EXPECT_TRUE(host.Problems().empty());
}

TEST_F(CommandsAndDialogsTest, UserWhoShowsTheDialogActsThroughTheRun) {
  using Action = hostkit::DialogAction;
  FakeDialog dialog;
  user.shows = true;
  user.steps = {Action{Action::Kind::kType, 70, "name"}, Action{Action::Kind::kPress, 9, {}},
                Action{Action::Kind::kPress, KF_COMMAND_OK, {}}, Action{Action::Kind::kPress, KF_COMMAND_CANCEL, {}}};
  EXPECT_TRUE(Run(dialog));
  EXPECT_EQ(dialog.commands, std::vector<int32_t>{KF_COMMAND_OK}) << "button 9 is not in the layout";
  EXPECT_EQ(dialog.field, "name") << "the plug-in reads what was typed";
  EXPECT_EQ(user.closedBy, (std::vector<bool>{false, false, true, true})) << "closed by OK, and closed after";
  EXPECT_EQ(user.fieldsBefore.front(), std::vector<std::string>{""});
  // The last step finds the dialog already closed by OK, yet the typed text can still be read.
  EXPECT_EQ(user.fieldsBefore.back(), std::vector<std::string>{"name"});
  EXPECT_TRUE(user.dialogTitles.empty()) << "no step was asked for";
  EXPECT_TRUE(host.Problems().empty());
}

TEST_F(CommandsAndDialogsTest, DialogShownByTheUserThatNeverClosesIsClosedByTheHost) {
  using Action = hostkit::DialogAction;
  FakeDialog dialog;
  dialog.keepsOpen = true;
  user.shows = true;
  // Five refusals are exactly the bound, so the fifth close answers true already, and the OK after
  // it meets a closed dialog.
  user.steps.assign(5, Action{Action::Kind::kCloseWindow, 0, {}});
  user.steps.push_back(Action{Action::Kind::kPress, KF_COMMAND_OK, {}});
  EXPECT_TRUE(Run(dialog));
  EXPECT_EQ(user.closedBy, (std::vector<bool>{false, false, false, false, true, true}));
  EXPECT_TRUE(dialog.commands.empty()) << "no press after the host closed it";
  ASSERT_EQ(host.Problems().size(), 1u);
  EXPECT_NE(host.Problems()[0].find("refused 5"), std::string::npos) << host.Problems()[0];
}

TEST_F(CommandsAndDialogsTest, MessageBoxShownByTheUserGetsTheKindAndGivesItsCode) {
  user.shows = true;
  user.boxAnswer = 2;  // the close box of a box with Cancel
  KfString* text = table->string->CreateFromText("Sure?");
  // The user's code comes back unchanged for both kinds, where a yes or no answer could not carry
  // a 2.
  EXPECT_EQ(table->message->Show(text, 0x23), 2);
  EXPECT_EQ(table->message->Show(text, 0x30), 2);
  table->string->Destroy(text);
  EXPECT_EQ(user.boxKinds, (std::vector<int32_t>{0x23, 0x30}));
  EXPECT_TRUE(user.questions.empty() && user.messages.empty()) << "asked the user's own box only";
}

// The user, without a host: what it answers with nothing queued, and how a
// step it is given ends a back-out.
TEST(QueuedUserTest, BacksOutAsAUserWhoCancelsUntilGivenAStep) {
  using Kind = hostkit::DialogAction::Kind;
  using Element = hostkit::DialogElement;
  hostkit::QueuedUser user;
  // Two edit fields with a plain text before them, so that typing must pick out 70: neither the
  // first element nor the last field.
  const hostkit::DialogLayout layout{7,
                                     "Name",
                                     {{Element::Kind::kText, 0, "Name:"},
                                      {Element::Kind::kEdit, 70, ""},
                                      {Element::Kind::kEdit, 71, ""},
                                      {Element::Kind::kButton, KF_COMMAND_CANCEL, "Cancel"}}};
  const hostkit::DialogLayout noField{8, "Note", {{Element::Kind::kButton, KF_COMMAND_OK, "OK"}}};
  // Reduces an action to a tuple so that it can be compared in one check. Two empty field texts
  // are passed whatever layout is shown.
  auto stepIn = [&](const hostkit::DialogLayout& shown) {
    const hostkit::DialogAction action = user.NextDialogAction(shown, {"", ""});
    return std::make_tuple(action.kind, action.id, action.text);
  };
  auto next = [&] { return stepIn(layout); };
  const auto cancel = std::make_tuple(Kind::kPress, int32_t{KF_COMMAND_CANCEL}, std::string());
  const auto closeBox = std::make_tuple(Kind::kCloseWindow, int32_t{0}, std::string());

  EXPECT_FALSE(user.AskYesNo("Replace?"));
  EXPECT_EQ(user.SelectFile("Choose"), std::nullopt);
  // Cancel is tried once, then the close box for as long as nothing is queued, which gets past a
  // dialog that ignores Cancel.
  EXPECT_EQ(next(), cancel);
  EXPECT_EQ(next(), closeBox);
  EXPECT_EQ(next(), closeBox);

  user.Type("a").Press(9).Type("b");
  EXPECT_EQ(next(), std::make_tuple(Kind::kType, int32_t{70}, std::string("a"))) << "the first edit field";
  EXPECT_EQ(next(), std::make_tuple(Kind::kPress, int32_t{9}, std::string()));
  EXPECT_EQ(stepIn(noField),
            std::make_tuple(Kind::kType, hostkit::QueuedUser::kFirstEditField, std::string("b")))
      << "no field to type into: an id that names none";
  EXPECT_EQ(next(), cancel) << "a step taken starts the next back-out afresh";
  EXPECT_TRUE(user.Spent());

  EXPECT_EQ(user.questions, std::vector<std::string>{"Replace?"});
  EXPECT_EQ(user.selectorTitles, std::vector<std::string>{"Choose"});
  EXPECT_TRUE(user.chosen.empty());
  // One title for each step asked for: three while backing out, two of the queued steps, the one
  // in the note, and the last Cancel.
  EXPECT_EQ(user.dialogTitles,
            (std::vector<std::string>{"Name", "Name", "Name", "Name", "Name", "Note", "Name"}));

  // Backing out again (Cancel given); a reset drops the queues and starts over.
  user.Answer(true).Choose("/a.shortcut").PressOk();
  user.Reset();
  // Cancel proves both halves of the reset: a queue that survived would give OK, and a back-out
  // that carried on would give the close box.
  EXPECT_EQ(next(), cancel);
  EXPECT_TRUE(user.Spent());
  EXPECT_EQ(user.dialogTitles, std::vector<std::string>{"Name"}) << "the record starts afresh too";
}

}  // namespace
}  // namespace keyfold_test
