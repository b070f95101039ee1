// HookScope: one call of a plug-in hook, and whether a host value it needed
// could not be made.
//
// The host answers NULL for a path or text it has no memory for. Read as an
// ordinary answer, such a value turns into a decision nobody took: a missing
// path "does not exist", a missing question "was answered no", a missing
// name "matches nothing". So the binding keeps one rule for every hook
// instead of a guard at each call:
//
//  - The value classes note every value they hand out without a handle
//    (NoteMissingHostValue), whether the host could not make it or it was
//    built from one that is missing.
//  - From then on, until the hook returns, no request that changes a file,
//    the host's shortcut table, its commands or the menu being built, no
//    question or dialog for the user, and no memory that would outlive the
//    call reaches the host: each answers as refused (HostValueMissing), so
//    nothing is decided or kept on the strength of the missing value.
//    Queries and the failure message still go through.
//  - The hook answers as a failed hook: c4d_main's start KF_MAIN_FAILED and
//    message KF_MAIN_UNHANDLED, BuildSubMenu false, RunSubCommand false after
//    the command has told the user once (CommandData::ReportFailure).
//
// Hooks run on the host's user-interface thread, one at a time; the state is
// the library's and unguarded. Scopes do not nest: a hook is never entered
// from inside another (a modal dialog's callbacks belong to the hook that
// opened it).
#pragma once

class HookScope {
 public:
  // Starts a hook with nothing missing and no failure shown.
  HookScope();
  // Leaves no state behind for calls made outside a hook.
  ~HookScope();
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;

  // Whether a host value could not be made since the hook began.
  bool ValueMissing() const;
  // Whether the user was shown a message box during the hook.
  bool FailureShown() const;
};

// For the value classes: a value without a handle was handed out.
void NoteMissingHostValue();
// For the message box: the user has been told of a failure.
void NoteFailureShown();
// For the services that act: true when the current hook has lost a value, so
// the request must not reach the host.
bool HostValueMissing();
