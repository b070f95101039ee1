// Every function of the host's table (host/host_interface.h), once. The
// wiring of the table, the names that fault plans and call records use, the
// functions a test may refuse and the ones any host may refuse are all made
// from this one list.
//
// One line per function, in the order of the interface's fields:
//
//   X(table, function, calls, refusal)
//
//  - table, function: the field of KfHostInterface and of its sub-table; the
//    function is called "<table>.<function>" in records and plans.
//  - calls: kService, recorded whenever the log records; kValue, a value
//    operation on a path, text or container, recorded only when the log is
//    asked to record value operations (CallLog::SetRecordValueOperations).
//  - refusal: kAnyHost, the interface gives the function an answer for "no"
//    (FALSE, NULL, no memory), so any host may refuse it; kPlanOnly, the
//    function has no such answer, and only a test's plan refuses it, to show
//    a host that breaks; kNever, it gives a value back (Destroy, Free) and is
//    never refused, so that no value is lost to a plan.
//
// Adding a function to the interface: its field in host/host_interface.h,
// its definition in the table's file under hostkit/tables/ (in the namespace
// hostkit::detail::<table>_functions), and its line here. A new sub-table
// also takes its line in HOSTKIT_SUB_TABLES.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

// The sub-tables, one line each, under the names of KfHostInterface's
// fields and in their order: X(table). The table handed to the plug-in, its
// checks and the function list's first column are made from this list.
#define HOSTKIT_SUB_TABLES(X) \
  X(memory)                   \
  X(path)                     \
  X(string)                   \
  X(container)                \
  X(file)                     \
  X(browser)                  \
  X(message)                  \
  X(resource)                 \
  X(bitmap)                   \
  X(dialog)                   \
  X(command)                  \
  X(shortcut)

#define HOSTKIT_TABLE_FUNCTIONS(X)                   \
  X(memory, Alloc, kService, kAnyHost)               \
  X(memory, Free, kService, kNever)                  \
  X(path, Create, kValue, kAnyHost)                  \
  X(path, CreateFromText, kValue, kAnyHost)          \
  X(path, CreateFromString, kValue, kAnyHost)        \
  X(path, Copy, kValue, kAnyHost)                    \
  X(path, Destroy, kValue, kNever)                   \
  X(path, Assign, kValue, kPlanOnly)                 \
  X(path, Join, kValue, kPlanOnly)                   \
  X(path, SetSuffix, kValue, kPlanOnly)              \
  X(path, ClearSuffix, kValue, kPlanOnly)            \
  X(path, HasSuffix, kValue, kPlanOnly)              \
  X(path, FilePart, kValue, kPlanOnly)               \
  X(path, FolderPart, kValue, kPlanOnly)             \
  X(path, Equal, kValue, kPlanOnly)                  \
  X(path, IsEmpty, kValue, kPlanOnly)                \
  X(path, GetText, kValue, kPlanOnly)                \
  X(string, Create, kValue, kAnyHost)                \
  X(string, CreateFromText, kValue, kAnyHost)        \
  X(string, Copy, kValue, kAnyHost)                  \
  X(string, Destroy, kValue, kNever)                 \
  X(string, Assign, kValue, kPlanOnly)               \
  X(string, Length, kValue, kPlanOnly)               \
  X(string, Insert, kValue, kPlanOnly)               \
  X(string, Chars, kValue, kPlanOnly)                \
  X(container, SetString, kValue, kAnyHost)          \
  X(file, GetFolder, kService, kAnyHost)             \
  X(file, FileExists, kService, kAnyHost)            \
  X(file, CopyFile, kService, kAnyHost)              \
  X(file, SelectFile, kService, kAnyHost)            \
  X(browser, Create, kService, kAnyHost)             \
  X(browser, Destroy, kService, kNever)              \
  X(browser, Init, kService, kAnyHost)               \
  X(browser, Next, kService, kAnyHost)               \
  X(browser, IsFolder, kService, kAnyHost)           \
  X(browser, IsHidden, kService, kAnyHost)           \
  X(browser, IsPackage, kService, kAnyHost)          \
  X(browser, GetFileName, kService, kAnyHost)        \
  X(message, Show, kService, kAnyHost)               \
  X(resource, Load, kService, kAnyHost)              \
  X(resource, Free, kService, kNever)                \
  X(resource, GetString, kService, kAnyHost)         \
  X(bitmap, Create, kService, kAnyHost)              \
  X(bitmap, Destroy, kService, kNever)               \
  X(bitmap, LoadFile, kService, kAnyHost)            \
  X(dialog, Create, kService, kAnyHost)              \
  X(dialog, Destroy, kService, kNever)               \
  X(dialog, LoadLayout, kService, kAnyHost)          \
  X(dialog, OpenModal, kService, kAnyHost)           \
  X(dialog, RequestClose, kService, kAnyHost)        \
  X(dialog, GetFieldText, kService, kAnyHost)        \
  X(command, Register, kService, kAnyHost)           \
  X(shortcut, LoadSet, kService, kAnyHost)           \
  X(shortcut, SaveSet, kService, kAnyHost)           \
  X(shortcut, PostUpdate, kService, kAnyHost)

namespace hostkit {

enum class FunctionCalls { kService, kValue };
enum class FunctionRefusal { kAnyHost, kPlanOnly, kNever };

struct TableFunction {
  std::string_view name;  // "<table>.<function>"
  FunctionCalls calls;
  FunctionRefusal refusal;
};

// The list as data, in its order.
inline constexpr TableFunction kTableFunctions[] = {
#define HOSTKIT_TABLE_FUNCTION_ENTRY(table, function, calls, refusal) \
  {#table "." #function, FunctionCalls::calls, FunctionRefusal::refusal},
    HOSTKIT_TABLE_FUNCTIONS(HOSTKIT_TABLE_FUNCTION_ENTRY)
#undef HOSTKIT_TABLE_FUNCTION_ENTRY
};
inline constexpr std::size_t kTableFunctionCount = std::size(kTableFunctions);

}  // namespace hostkit
