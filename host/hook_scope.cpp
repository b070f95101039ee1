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

Bool HookScope::ValueMissing() const { return valueMissing; }

Bool HookScope::FailureShown() const { return failureShown; }

void NoteMissingHostValue() { valueMissing = true; }

void NoteFailureShown() { failureShown = true; }

Bool HostValueMissing() { return valueMissing; }
