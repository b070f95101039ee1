// Planned failures: any function of the host's table can be made to fail, so
// that a test or the stand-in can show what the plug-in does when the host
// says no. A refused call does nothing and answers the empty value of its
// type: FALSE, NULL or 0 (a function that answers nothing just does nothing).
// Destroy and Free functions are never refused, so no value is lost to a plan.
//
// Calls are counted per function from the moment the plan is made: the call
// numbered 1 is the next one.
//
// Not synchronised: used on the host's user-interface thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hostkit {

// The names of every function of the table, "<table>.<function>" as in
// CallRecord::name ("memory.Alloc", "path.Join", "dialog.OpenModal", ...).
// Made from table_functions.h.
const std::vector<std::string>& TableFunctionNames();
bool IsTableFunction(std::string_view name);
// Those the interface gives an answer for "no" (FALSE, NULL, no memory), in
// the list's order: what any host may refuse, as opposed to the operations
// on a value that only a test's plan refuses.
const std::vector<std::string>& FunctionsAnyHostMayRefuse();

class FaultPlan {
 public:
  // Refuses the n-th call of `function` from now and every call after it.
  // Throws std::invalid_argument for a name that is not a table function or
  // cannot be refused, and for n < 1.
  void RefuseFrom(std::string_view function, int64_t n);
  // Refuses only the n-th call of `function` from now.
  void RefuseCall(std::string_view function, int64_t n);
  // Drops every plan; the count of refusals goes on.
  void Clear() { plans_.clear(); }
  // How many calls of `function` have been refused so far.
  int64_t Refused(std::string_view function) const;

  // ---- host side -------------------------------------------------------
  // Counts one call of `function`; true when that call is to be refused.
  bool Refuse(std::string_view function) { return !plans_.empty() && RefusePlanned(function); }
  // Whether any plan is made: with none, no call needs to ask Refuse().
  bool Planned() const { return !plans_.empty(); }

 private:
  struct Plan {
    int64_t first = 0;
    bool onlyOnce = false;
    int64_t calls = 0;
  };
  void Add(std::string_view function, int64_t n, bool onlyOnce);
  // Refuse() once there is a plan at all: every call of the table asks.
  bool RefusePlanned(std::string_view function);
  std::map<std::string, Plan, std::less<>> plans_;
  std::map<std::string, int64_t, std::less<>> refused_;
};

}  // namespace hostkit
