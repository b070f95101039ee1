#include "hostkit/faults.h"

#include <algorithm>
#include <stdexcept>

namespace hostkit {

namespace {

bool GivesBack(std::string_view name) {
  auto dot = name.find('.');
  std::string_view function = name.substr(dot + 1);
  return function == "Destroy" || function == "Free";
}

}  // namespace

const std::vector<std::string>& TableFunctionNames() {
  static const std::vector<std::string> names = {
      "memory.Alloc",       "memory.Free",
      "path.Create",        "path.CreateFromText", "path.CreateFromString", "path.Copy",
      "path.Destroy",       "path.Assign",         "path.Join",             "path.SetSuffix",
      "path.ClearSuffix",   "path.HasSuffix",      "path.FilePart",         "path.FolderPart",
      "path.Equal",         "path.IsEmpty",        "path.GetText",
      "string.Create",      "string.CreateFromText", "string.Copy",         "string.Destroy",
      "string.Assign",      "string.Length",       "string.Insert",         "string.Chars",
      "container.SetString",
      "file.GetFolder",     "file.FileExists",     "file.CopyFile",         "file.SelectFile",
      "browser.Create",     "browser.Destroy",     "browser.Init",          "browser.Next",
      "browser.IsFolder",   "browser.IsHidden",    "browser.IsPackage",     "browser.GetFileName",
      "message.Show",
      "resource.Load",      "resource.Free",       "resource.GetString",
      "bitmap.Create",      "bitmap.Destroy",      "bitmap.LoadFile",
      "dialog.Create",      "dialog.Destroy",      "dialog.LoadLayout",     "dialog.OpenModal",
      "dialog.RequestClose", "dialog.GetFieldText",
      "command.Register",
      "shortcut.LoadSet",   "shortcut.SaveSet",    "shortcut.PostUpdate",
  };
  return names;
}

bool IsTableFunction(std::string_view name) {
  const auto& names = TableFunctionNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void FaultPlan::RefuseFrom(std::string_view function, int64_t n) { Add(function, n, false); }

void FaultPlan::RefuseCall(std::string_view function, int64_t n) { Add(function, n, true); }

void FaultPlan::Add(std::string_view function, int64_t n, bool onlyOnce) {
  if (!IsTableFunction(function)) {
    throw std::invalid_argument("not a function of the host's table: " + std::string(function));
  }
  if (GivesBack(function)) {
    throw std::invalid_argument("functions that give values back are never refused: " +
                                std::string(function));
  }
  if (n < 1) throw std::invalid_argument("calls are counted from 1");
  plans_[std::string(function)] = Plan{n, onlyOnce, 0};
}

bool FaultPlan::RefusePlanned(std::string_view function) {
  auto found = plans_.find(function);
  if (found == plans_.end()) return false;
  Plan& plan = found->second;
  ++plan.calls;
  // With first at 3, a plan for one call refuses call 3 and lets call 4 through; the other kind
  // refuses 3, 4 and onwards.
  const bool refuse = plan.onlyOnce ? plan.calls == plan.first : plan.calls >= plan.first;
  if (refuse) ++refused_[found->first];
  return refuse;
}

int64_t FaultPlan::Refused(std::string_view function) const {
  auto found = refused_.find(function);
  return found == refused_.end() ? 0 : found->second;
}

}  // namespace hostkit
