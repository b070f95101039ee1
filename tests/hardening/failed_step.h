// What a session may show at and after the step in which a host value was
// lost or the host refused a request, judged against the session's normal
// run (session_script.h). A step that lost something either fails, as its
// hook fails, and then loads, saves and copies nothing after the loss and
// asks the user nothing (no question, dialog or file selector); or
// it is the normal run's step in full: answer, files, the host's table, the
// sets loaded and saved, and the check mark the following sub-menus show.
// Nothing is remembered into the next hook: every later hook answers as in
// the normal run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/hardening/session_record.h"

namespace keyfold_hardening {

// The files below the outer folder that step `i` of `run` may write: those
// the user asked for (Step::mayWrite), and for a restore, the files of the
// set that the last sub-menu shown marked, which is the one restored.
std::vector<std::string> FilesStepMayWrite(const SessionRecord& run, const std::vector<Step>& steps, std::size_t i);

// Whether the user, asked at `step` to load the previous version of a set
// the host could not load, declined: the pick fails, and the question has
// told of it.
bool DeclinedPreviousVersion(const Step& step, const StepOutcome& outcome);

// How a hook of this kind of step answers when it failed.
int32_t FailedAnswer(StepKind kind);

// Step `i` of `run` is step `i` of `normal` in everything recorded of it.
void ExpectSameStep(const StepOutcome& run, const StepOutcome& normal, std::size_t i);

// Step `at` failed (true) or is the normal step in full (false). A failed
// pick told the user once, when `canTell` (the host can show the message),
// unless the user declined the previous version it offered. A save-as pick
// whose dialog told of the failure answers TRUE and has failed; a pick that
// fails in the normal run too has failed here when it went otherwise. A
// set load the host refused may still offer the set's previous version.
bool ExpectFailedOrAsNormal(const SessionRecord& run, const SessionRecord& normal,
                            const std::vector<Step>& steps, std::size_t at, bool canTell = true);

// The steps after `at`, where one call alone was refused and the step
// `failed` (ExpectFailedOrAsNormal). A step that answered as normal lost
// nothing the plug-in keeps: the rest is the normal run. After a failed
// step, every hook answers as normal and the user sees and is asked the
// same; what the failure left different is allowed for: a file it did not
// write (its set not listed, not loaded), the check mark until a later pick
// moves it, the host's table until a later load makes it the same again,
// files written with other bytes (a set kept from another table), and,
// after a failed launch, no command. A restore acts on what the last
// sub-menu showed: where that marked another set than in the normal run,
// or the restore entry came or went, it restores the marked set or fails,
// told once; and every later sub-menu offers the restore exactly when its
// marked set has a previous version.
void ExpectLaterSteps(const SessionRecord& run, const SessionRecord& normal, const std::vector<Step>& steps,
                      std::size_t at, bool failed);

// For each call of `function` that the session over `contents` makes
// without a failure: the session with that call alone refused, checked by
// the rules above and then by `more` (given the step of the refused call).
void ExpectEachCallRefusedAlone(const FolderContents& contents, const std::string& function,
                                const std::function<void(const SessionRecord& run, const SessionRecord& normal,
                                                         std::size_t at)>& more = {});

}  // namespace keyfold_hardening
