// The fixture of the contract tests: a user folder, a scripted user, a host
// over both and a session with the built plug-in (or a modified copy).
//
// A test that starts the plug-in ends it with Finish() (or leaves that to
// TearDown); Finish checks that every block and host value the plug-in was
// given came back and that it broke no rule of the interface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/host.h"
#include "hostkit/session.h"
#include "tests/support/plugin_files.h"
#include "tests/support/plugin_ids.h"
#include "hostkit/queued_user.h"
#include "tests/support/user_folder.h"

namespace keyfold_test {

class PluginTest : public ::testing::Test {
 protected:
  PluginTest();
  ~PluginTest() override;
  void TearDown() override;

  // Replaces the user folder; only before the host is made.
  void UseFolder(const UserFolderContents& contents);
  // Makes the host and the session over the built plug-in, or over
  // `libraryFile` (e.g. a PluginCopy's).
  void MakeHost(hostkit::HostOptions options = {},
                std::optional<std::filesystem::path> libraryFile = std::nullopt);
  // The host's usual start (MakeHost first if no host is made yet).
  hostkit::Session::Launched Launch();
  // Launch(), expecting the command to be registered.
  void LaunchStarted();
  // The host's usual end, then the balance checks.
  void Finish();
  // The balance checks alone (for tests that end the plug-in their own way).
  void ExpectClean();

  // The language of the host's texts (its HostOptions::language); "us"
  // before the host is made.
  std::string Language() const;

  // ---- working with the command ----------------------------------------------
  hostkit::SubMenu Menu();
  KfBool Pick(int32_t entryId);
  // Menu(), then the ids in order / the checked ids.
  static std::vector<int32_t> Ids(const hostkit::SubMenu& menu);
  static std::vector<int32_t> CheckedIds(const hostkit::SubMenu& menu);
  // The menu entry with `id`; a test failure when there is none.
  static hostkit::MenuEntry Entry(const hostkit::SubMenu& menu, int32_t id);

  // ---- reading the record ------------------------------------------------------
  // A path text as the host's path rules build it below the user folder,
  // quoted as in the call records: Quoted({"shortcuts", "startup.shortcut"}).
  std::string Quoted(const std::vector<std::string_view>& parts) const;
  std::string UserFolderText() const;
  // A text as the call records quote it.
  static std::string AsRecorded(std::string_view text);
  // `lines` with these placeholders replaced, as they appear in the call
  // records: {standard}, {startup} and {set:NAME} (set files), {file:NAME}
  // (any file of the sets folder by its whole name), {sets} (the sets
  // folder), {table} (the host's saved table), {string:ID} (a string
  // resource of the plug-in in the host's language, quoted).
  std::vector<std::string> Expand(std::vector<std::string> lines) const;
  // The lines of the records from `from` on whose name is in `names`.
  std::vector<std::string> LinesSince(std::size_t from, const std::vector<std::string>& names) const;
  std::size_t Mark() const { return host->Calls().Records().size(); }
  // Calls the plug-in made into the host since `mark` (value operations
  // included).
  int64_t ServiceCallsSince(int64_t serviceCallMark) const {
    return host->Calls().ServiceCallCount() - serviceCallMark;
  }

  std::unique_ptr<UserFolder> folder;
  // Queued through its chaining calls (user.Type("name").PressOk(),
  // user.Answer(true)) and read back through its record (user.messages,
  // user.dialogTitles, user.Spent()).
  hostkit::QueuedUser user;
  std::unique_ptr<hostkit::Host> host;
  std::unique_ptr<hostkit::Session> session;
  bool finished = false;
};

}  // namespace keyfold_test
