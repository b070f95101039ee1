#include "hostkit/faults.h"

#include <stdexcept>

#include "hostkit/table_functions.h"

namespace hostkit {

namespace {

std::vector<std::string> NamesWhere(bool (*keep)(const TableFunction&)) {
  std::vector<std::string> names;
  for (const TableFunction& function : kTableFunctions) {
    if (keep(function)) names.emplace_back(function.name);
  }
  return names;
}

const TableFunction* Find(std::string_view name) {
  for (const TableFunction& function : kTableFunctions) {
    if (function.name == name) return &function;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string>& TableFunctionNames() {
  static const std::vector<std::string> names = NamesWhere([](const TableFunction&) { return true; });
  return names;
}

const std::vector<std::string>& FunctionsAnyHostMayRefuse() {
  static const std::vector<std::string> names = NamesWhere(
      [](const TableFunction& function) { return function.refusal == FunctionRefusal::kAnyHost; });
  return names;
}

bool IsTableFunction(std::string_view name) { return Find(name) != nullptr; }

void FaultPlan::RefuseFrom(std::string_view function, int64_t n) { Add(function, n, false); }

void FaultPlan::RefuseCall(std::string_view function, int64_t n) { Add(function, n, true); }

void FaultPlan::Add(std::string_view function, int64_t n, bool onlyOnce) {
  const TableFunction* listed = Find(function);
  if (listed == nullptr) {
    throw std::invalid_argument("not a function of the host's table: " + std::string(function));
  }
  if (listed->refusal == FunctionRefusal::kNever) {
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
  const bool refuse = plan.onlyOnce ? plan.calls == plan.first : plan.calls >= plan.first;
  if (refuse) ++refused_[found->first];
  return refuse;
}

int64_t FaultPlan::Refused(std::string_view function) const {
  auto found = refused_.find(function);
  return found == refused_.end() ? 0 : found->second;
}

}  // namespace hostkit
