/*
 * Keeps two flags for the running hook: the Note functions only set them, and a HookScope clears
 * both as it begins and ends.
 */
#include "host/hook_scope.h"

namespace {

bool valueMissing = false;
bool failureShown = false;

void Reset() {
  valueMissing = false;
  failureShown = false;
}

}  // namespace

HookScope::HookScope() { Reset(); }

HookScope::~HookScope() { Reset(); }

bool HookScope::ValueMissing() const { return valueMissing; }

bool HookScope::FailureShown() const { return failureShown; }

void NoteMissingHostValue() { valueMissing = true; }

void NoteFailureShown() { failureShown = true; }

bool HostValueMissing() { return valueMissing; }
