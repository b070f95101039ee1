#include "keyfold-host/exit_status.h"

#include <algorithm>

namespace keyfold_host {

ExitStatus DecideExitStatus(const SessionOutcome& outcome) {
  ExitStatus status = ExitStatus::kOk;
  const auto raise = [&status](bool applies, ExitStatus to) {
    if (applies) status = std::max(status, to);
  };
  raise(outcome.stoppedAtLine > 0 || outcome.ScriptEndedUnfinished(), ExitStatus::kScriptError);
  raise(outcome.refused || outcome.windowRefused, ExitStatus::kUsage);
  raise(outcome.tableUnreadable || outcome.notStarted || outcome.restartNotStarted, ExitStatus::kNotStarted);
  raise(!outcome.unloadedClean || outcome.restartLeaked, ExitStatus::kLeak);
  raise(outcome.userFolderNotWritten || outcome.tableNotWritten || outcome.savesNotWritten != 0 ||
            outcome.traceLost || outcome.commandWriteFailed,
        ExitStatus::kNotWritten);
  raise(outcome.transcriptLost, ExitStatus::kTranscriptLost);
  return status;
}

}  // namespace keyfold_host
