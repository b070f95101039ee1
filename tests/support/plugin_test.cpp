/*
 * Runs the plug-in in a hostkit host for one test and turns the host's records into values the
 * test can compare. Launch makes the host and session when there are none, and Finish shuts the
 * session down before it checks the accounts. Menu, Pick, LinesSince and ExpectClean use the host
 * directly, so one must have been made first. Expand writes expected lines with the paths of this
 * test's folder and the strings of the host's language.
 */
#include "tests/support/plugin_test.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "hostkit/path_rules.h"
#include "hostkit/text_quote.h"

namespace keyfold_test {

namespace paths = hostkit::paths;

PluginTest::PluginTest() : folder(std::make_unique<UserFolder>()) {}

PluginTest::~PluginTest() {
  // The session was built over the host and so goes first. The user and the folder, which the host
  // was given, are members destroyed after this body and outlive both.
  session.reset();
  host.reset();
}

void PluginTest::TearDown() {
  if (session && session->Loaded() && !finished) Finish();
}

void PluginTest::UseFolder(const UserFolderContents& contents) {
  // A failed assertion returns from this method only: the folder stays as it was and the calling
  // test runs on.
  ASSERT_FALSE(host) << "the user folder is chosen before the host is made";
  folder = std::make_unique<UserFolder>(contents);
}

void PluginTest::MakeHost(hostkit::HostOptions options, std::optional<std::filesystem::path> libraryFile) {
  std::filesystem::path library = libraryFile.value_or(BuiltPluginFile());
  // The host gets the folder the library lies in, so with a PluginCopy it is pointed at the copy's
  // res/ and not at the built one.
  host = std::make_unique<hostkit::Host>(folder->Root(), library.parent_path(), user, std::move(options));
  session = std::make_unique<hostkit::Session>(*host, library);
}

hostkit::Session::Launched PluginTest::Launch() {
  if (!host) MakeHost();
  hostkit::Session::Launched launched = session->Launch();
  // ASSERT_TRUE needs a void function, so a failed load is recorded without stopping and the
  // result still reaches the caller.
  EXPECT_TRUE(launched.loaded) << session->Library().Error();
  return launched;
}

void PluginTest::LaunchStarted() {
  hostkit::Session::Launched launched = Launch();
  ASSERT_TRUE(launched.Started()) << "init " << launched.init << ", start " << launched.start;
  // Checked only after a successful start, because the lookup relies on the command having been
  // registered by then.
  ASSERT_NE(host->Commands().Find(PLUGIN_ID_SHORTCUTS), nullptr) << "the command is not registered";
}

void PluginTest::Finish() {
  // Set before the shutdown, so that TearDown does not start a second one if Shutdown throws.
  finished = true;
  session->Shutdown();
  ExpectClean();
}

void PluginTest::ExpectClean() {
  for (const std::string& line : host->Accounts().Imbalances()) ADD_FAILURE() << line;
  for (const std::string& line : host->Problems()) ADD_FAILURE() << "interface rule broken: " << line;
}

std::string PluginTest::Language() const {
  return host ? host->Language() : std::string(hostkit::kFallbackLanguage);
}

hostkit::SubMenu PluginTest::Menu() { return host->Commands().BuildSubMenu(PLUGIN_ID_SHORTCUTS); }

KfBool PluginTest::Pick(int32_t entryId) {
  return host->Commands().RunSubCommand(PLUGIN_ID_SHORTCUTS, entryId);
}

std::vector<int32_t> PluginTest::Ids(const hostkit::SubMenu& menu) {
  std::vector<int32_t> ids;
  for (const auto& entry : menu.entries) ids.push_back(entry.id);
  return ids;
}

std::vector<int32_t> PluginTest::CheckedIds(const hostkit::SubMenu& menu) {
  std::vector<int32_t> ids;
  for (const auto& entry : menu.entries) {
    if (entry.Checked()) ids.push_back(entry.id);
  }
  return ids;
}

hostkit::MenuEntry PluginTest::Entry(const hostkit::SubMenu& menu, int32_t id) {
  auto found = std::find_if(menu.entries.begin(), menu.entries.end(),
                            [&](const auto& entry) { return entry.id == id; });
  if (found == menu.entries.end()) {
    ADD_FAILURE() << "no menu entry " << id;
    // The failure is not fatal: the caller receives a value-initialised entry and carries on with
    // it.
    return {};
  }
  return *found;
}

std::string PluginTest::UserFolderText() const { return paths::FromFileSystem(folder->Root()); }

std::string PluginTest::AsRecorded(std::string_view text) { return hostkit::Quoted(text); }

std::string PluginTest::Quoted(const std::vector<std::string_view>& parts) const {
  std::string text = UserFolderText();
  // The parts are joined below the user folder first and the finished path is quoted once. An
  // empty list gives the user folder itself.
  for (std::string_view part : parts) text = paths::Join(text, part);
  return AsRecorded(text);
}

namespace {

// The resource ids that expected lines name ({string:IDS_ERROR},
// {id:DLG_SHORTCUT_FILE}), by the names their header gives them.
int32_t ResourceId(const std::string& name) {
  auto found = ResourceIdsByName().find(name);
  // A misspelled resource name throws, whereas a placeholder of an unknown kind is left in the
  // line by Expand.
  if (found == ResourceIdsByName().end()) throw std::invalid_argument("no resource named " + name);
  return found->second;
}

}  // namespace

std::vector<std::string> PluginTest::Expand(std::vector<std::string> lines) const {
  for (std::string& line : lines) {
    for (std::size_t open = line.find('{'); open != std::string::npos; open = line.find('{', open)) {
      std::size_t close = line.find('}', open);
      // A brace that is never closed ends the work on this line; the rest stays as written.
      if (close == std::string::npos) break;
      const std::string name = line.substr(open + 1, close - open - 1);
      std::string value;
      if (name == "standard" || name == "startup") {
        value = Quoted({"shortcuts", name + ".shortcut"});
      } else if (name.rfind("set:", 0) == 0) {
        // The number passed to substr is the length of the prefix: {set:work} leaves "work" and
        // becomes the quoted path of shortcuts/work.shortcut.
        value = Quoted({"shortcuts", name.substr(4) + ".shortcut"});
      } else if (name.rfind("file:", 0) == 0) {
        value = Quoted({"shortcuts", name.substr(5)});
      } else if (name == "sets") {
        value = Quoted({"shortcuts"});
      } else if (name == "table") {
        value = Quoted({"prefs", "shortcuttable.res"});
      } else if (name.rfind("string:", 0) == 0) {
        value = AsRecorded(PluginString(ResourceId(name.substr(7)), Language()));
      } else if (name.rfind("id:", 0) == 0) {
        value = std::to_string(ResourceId(name.substr(3)));
      } else {
        // Unknown text keeps its brace, and the search resumes one character later, so a
        // placeholder inside it is still found: in "{x{table}" the "{x" stays and {table} is
        // replaced.
        ++open;
        continue;
      }
      line.replace(open, close - open + 1, value);
      // Steps over the inserted value, so braces within a path or a string resource are not
      // expanded in turn.
      open += value.size();
    }
  }
  return lines;
}

std::vector<std::string> PluginTest::LinesSince(std::size_t from,
                                                const std::vector<std::string>& names) const {
  return host->Calls().Lines(names, from);
}

}  // namespace keyfold_test
