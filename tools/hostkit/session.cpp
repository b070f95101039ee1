/*
 * Runs a plug-in library through its life, passing each logged call to CallPlugin as a name,
 * argument texts, the call itself and a formatter for its answer. Load finds the entry point and
 * keeps it in main_, which Call needs before any action can be sent. Init and End keep starts_ in
 * step, and Shutdown reads it to decide how many ends are still owed.
 */
#include "hostkit/session.h"

#include <stdexcept>
#include <utility>

#include "hostkit/path_rules.h"
#include "hostkit/plugin_folder_layout.h"
#include "hostkit/text_quote.h"
#include "hostkit/tables/plugin_calls.h"

namespace hostkit {

using detail::Bool;
using detail::CallPlugin;
using detail::Number;

namespace {

// An address would differ from run to run, so the text only tells null from non-null.
std::string Pointer(const void* p) { return p == nullptr ? "NULL" : "pointer"; }

}  // namespace

Session::Session(Host& host)
    : Session(host, host.PluginFolder() / paths::ToFileSystem(plugin_folder::kLibraryFile)) {}

Session::Session(Host& host, std::filesystem::path libraryFile)
    : host_(host), file_(std::move(libraryFile)) {}

Session::~Session() { library_.Unload(); }

bool Session::Load() {
  bool loaded = CallPlugin("load", {Quoted(paths::FromFileSystem(file_))},
                           [&] { return library_.Load(file_); },
                           [](bool ok) { return Bool(ok); });
  if (!loaded) return false;
  main_ = reinterpret_cast<KfMainFunction>(library_.Symbol("c4d_main"));
  if (main_ == nullptr) {
    // main_ is null here, so a later Call throws instead of jumping through a null pointer.
    library_.Refuse("it exports no function c4d_main, the entry point every plug-in has");
    return false;
  }
  return true;
}

int32_t Session::Call(int32_t action, void* p1, void* p2, void* p3, std::vector<std::string> args) {
  if (main_ == nullptr) throw std::logic_error("the plug-in library is not loaded");
  return CallPlugin("c4d_main", args, [&] { return main_(action, p1, p2, p3); },
                    [](int32_t answer) { return Number(answer); });
}

int32_t Session::Main(int32_t action, void* p1, void* p2, void* p3) {
  return Call(action, p1, p2, p3, {Number(action), Pointer(p1), Pointer(p2), Pointer(p3)});
}

int32_t Session::Init() {
  const detail::LentValue<KfPath> path(paths::FromFileSystem(library_.File()));
  return Init(host_.Interface(), path.get());
}

int32_t Session::Init(const KfHostInterface* table, const KfPath* libraryPath) {
  // The table travels in the first slot and the path in the third. Only the answer 1 counts as a
  // start, so a refused call owes no End.
  int32_t answer =
      Call(KF_ACTION_INIT, const_cast<KfHostInterface*>(table), nullptr,
           const_cast<KfPath*>(libraryPath),
           {Number(KF_ACTION_INIT), table == nullptr ? "NULL" : "table " + Number(table->version),
            "NULL", detail::DescribeArgument(libraryPath)});
  if (answer == 1) ++starts_;
  return answer;
}

int32_t Session::End() {
  int32_t answer = Main(KF_ACTION_END);
  // Lowered whatever the plug-in answered, so the loop in Shutdown finishes; the test keeps a lone
  // End from taking the count below zero.
  if (starts_ > 0) --starts_;
  return answer;
}

// Going through uint32_t prevents sign extension: on a 64-bit platform id -1 becomes
// 0x00000000FFFFFFFF, not all ones.
int32_t Session::Message(int32_t id, void* data) {
  // The id travels in the low 32 bits of a pointer-sized argument.
  void* p1 = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(id)));
  return Call(KF_ACTION_MESSAGE, p1, data, nullptr,
              {Number(KF_ACTION_MESSAGE), "message " + Number(id), Pointer(data), "NULL"});
}

void Session::DestroyCommands() { host_.Commands().DestroyAll(); }

void Session::Unload() {
  if (!library_.IsLoaded()) return;
  CallPlugin("unload", {}, [&] { library_.Unload(); }, [] { return std::string(); });
  // The old address points into code that is no longer loaded; null makes Call throw.
  main_ = nullptr;
  starts_ = 0;
}

Session::Launched Session::Launch() {
  Launched launched;
  launched.loaded = Load();
  if (!launched.loaded) return launched;
  launched.init = Init();
  // The library stays loaded after a refusal; Shutdown then finds starts_ at 0 and only unloads.
  if (launched.init != 1) return launched;
  launched.message = Message(KF_MSG_INIT_RESOURCES);
  launched.start = Start();
  if (launched.start == 1) launched.reload = Message(KF_MSG_RELOAD_STARTUP_SET);
  return launched;
}

void Session::Shutdown() {
  if (!library_.IsLoaded()) return;
  if (starts_ > 0) {
    // Must come while the library is still loaded and before the first End.
    DestroyCommands();
    while (starts_ > 0) End();
  }
  Unload();
}

}  // namespace hostkit
