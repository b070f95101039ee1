#include "bench/menu_session.h"

#include <stdexcept>

#include "hostkit/path_rules.h"

namespace keyfold_bench {

namespace {

// Building a sub-menu asks the user nothing; should anything ask, the
// answer is the one of a user who cancels.
class SilentUser : public hostkit::User {
 public:
  void ShowMessage(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  std::optional<std::string> SelectFile(const std::string&) override { return std::nullopt; }
  hostkit::DialogAction NextDialogAction(const hostkit::DialogLayout&,
                                         const std::vector<std::string>&) override {
    return {};
  }
};

// The host lists folders as keyfold-host does, sorted as a file manager
// shows them: the sort is part of what a sub-menu build costs.
hostkit::HostOptions SortedListings() {
  hostkit::HostOptions options;
  options.folderOrder = hostkit::FolderOrder::kNatural;
  return options;
}

}  // namespace

MenuSession::MenuSession(const std::filesystem::path& userFolder,
                         const std::filesystem::path& pluginFolder)
    : user_(std::make_unique<SilentUser>()),
      host_(std::make_unique<hostkit::Host>(userFolder, pluginFolder, *user_, SortedListings())),
      session_(std::make_unique<hostkit::Session>(*host_)) {
  const hostkit::Session::Launched launched = session_->Launch();
  if (!launched.loaded) {
    throw std::runtime_error("cannot load " + hostkit::paths::FromFileSystem(session_->LibraryFile()) + ": " +
                             session_->Library().Error());
  }
  if (!launched.Started()) throw std::runtime_error("the plug-in did not start");
  const auto commands = host_->Commands().Commands();
  if (commands.empty()) throw std::runtime_error("the plug-in registered no command");
  commandId_ = commands.front().id;
  host_->Calls().SetRecording(false);
}

MenuSession::~MenuSession() { Shutdown(); }

hostkit::SubMenu MenuSession::Build() { return host_->Commands().BuildSubMenu(commandId_); }

void MenuSession::Shutdown() {
  if (session_ != nullptr) session_->Shutdown();
}

}  // namespace keyfold_bench
