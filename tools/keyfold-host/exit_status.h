// keyfold-host's exit status, and the one place that decides it from what a
// session did. When several statuses apply, the largest is given.
#pragma once

#include <cstddef>

namespace keyfold_host {

enum class ExitStatus {
  kOk = 0,
  // In a script: a command failed, a check did not hold, an ask found no
  // answer, or answers were left over.
  kScriptError = 1,
  // The command line, the script, the trace, a screenshot or the user folder
  // cannot serve.
  kUsage = 2,
  // The plug-in did not load, did not start or registered no command; or the
  // host's table or the start-up set is there but cannot be read.
  kNotStarted = 3,
  // Memory or a host value not given back, or a rule of the interface broken,
  // at an unload.
  kLeak = 4,
  // A file the host was asked to write was not: a save, the host's table, a
  // new user folder, a restored standard set, the trace.
  kNotWritten = 5,
  // Standard output could not be written: its reader went away, the device
  // is full, or it is closed.
  kTranscriptLost = 6,
};

// The status as the process gives it.
constexpr int ExitCode(ExitStatus status) { return static_cast<int>(status); }

// What a session did, as far as its status goes. Each part is filled by the
// step that finds it out; a session that ended early leaves the parts of
// the steps it never took as they are here.
struct SessionOutcome {
  // Refused before the session began: the command line, the script, the
  // trace, a user folder that cannot serve, no window to show.
  bool refused = false;
  // The user folder could not be made or completed.
  bool userFolderNotWritten = false;
  // The host's table is there but could not be read.
  bool tableUnreadable = false;
  // The plug-in did not load or start, registered no command, or its
  // start-up set could not be read.
  bool notStarted = false;

  // The session's commands came from a script, not a person.
  bool scripted = false;
  // The script's line at which it stopped with an error; 0 for none.
  int stoppedAtLine = 0;
  // A window script named a screenshot that must not be written, or the
  // window could not be shown.
  bool windowRefused = false;
  // Left at the script's end: an `expect failed` that no pick or check
  // came after, and answers queued that nothing asked for.
  bool failureStillExpected = false;
  std::size_t answersLeft = 0;

  // What restarts in the session met.
  bool restartNotStarted = false;
  bool restartLeaked = false;
  // A file a command was asked to write (restore-standard) was not written.
  bool commandWriteFailed = false;

  // The last unload found everything given back and no rule broken.
  bool unloadedClean = true;
  // Writes of the host's table, the plug-in's saves and copies (a set's
  // previous version kept, a restore's swap) and the trace.
  bool tableNotWritten = false;
  std::size_t savesNotWritten = 0;
  bool traceLost = false;
  // The transcript could not be written to standard output.
  bool transcriptLost = false;

  // Whether the script ended without error but left something unfinished.
  bool ScriptEndedUnfinished() const {
    return scripted && stoppedAtLine == 0 && !windowRefused && (failureStillExpected || answersLeft != 0);
  }
};

ExitStatus DecideExitStatus(const SessionOutcome& outcome);

}  // namespace keyfold_host
