// The exit status a session's outcome gives: the largest of those that
// apply, and a script's unfinished end counted only when nothing stopped it.
#include <gtest/gtest.h>

#include <functional>

#include "keyfold-host/exit_status.h"

namespace {
using keyfold_host::DecideExitStatus;
using keyfold_host::ExitStatus;
using keyfold_host::SessionOutcome;

TEST(ExitStatus, TheLargestOfThoseThatApplyIsGiven) {
  const struct {
    const char* what;
    std::function<void(SessionOutcome&)> session;
    ExitStatus status;
  } cases[] = {
      {"a session that went well", [](SessionOutcome&) {}, ExitStatus::kOk},
      {"a leak, then a script stopped at a line",
       [](SessionOutcome& o) {
         o.unloadedClean = false;
         o.stoppedAtLine = 7;
       },
       ExitStatus::kLeak},
      {"a lost transcript, then a save not written",
       [](SessionOutcome& o) {
         o.transcriptLost = true;
         o.savesNotWritten = 1;
       },
       ExitStatus::kTranscriptLost},
      {"a plug-in that did not start, a leak at its unload and a lost trace",
       [](SessionOutcome& o) {
         o.notStarted = true;
         o.unloadedClean = false;
         o.traceLost = true;
       },
       ExitStatus::kNotWritten},
      {"a refused screenshot, then a restart that did not start",
       [](SessionOutcome& o) {
         o.windowRefused = true;
         o.restartNotStarted = true;
       },
       ExitStatus::kNotStarted},
  };
  for (const auto& c : cases) {
    SessionOutcome outcome;
    c.session(outcome);
    EXPECT_EQ(DecideExitStatus(outcome), c.status) << c.what;
  }
}

TEST(ExitStatus, AnUnfinishedScriptEndCountsOnlyWhenTheScriptRanToItsEnd) {
  SessionOutcome finished;
  finished.scripted = true;
  finished.answersLeft = 2;
  EXPECT_EQ(DecideExitStatus(finished), ExitStatus::kScriptError);

  // At the prompt nothing is queued for later, and an `expect failed` left
  // over is no error.
  SessionOutcome atPrompt = finished;
  atPrompt.scripted = false;
  atPrompt.answersLeft = 0;
  atPrompt.failureStillExpected = true;
  EXPECT_EQ(DecideExitStatus(atPrompt), ExitStatus::kOk);

  SessionOutcome refused = finished;
  refused.windowRefused = true;
  EXPECT_FALSE(refused.ScriptEndedUnfinished());
  EXPECT_EQ(DecideExitStatus(refused), ExitStatus::kUsage);
}

}  // namespace
