/*
 * The entry protocol and the life cycle: what the plug-in answers to the
 * actions, which set files it makes at start and what
 * KF_MSG_RELOAD_STARTUP_SET loads.
 */
#include <string.h>

#include "tests/independent_host/session.h"

/* No Init comes first, so the query has to be answered without a host table. */
void QueryBeforeStart(void) {
  Check(entry(KF_ACTION_QUERY, NULL, NULL, NULL) == 3, "action 4 answers 3 before any start");
}

void OldInterface(void) {
  /* One below the 11000 that ShortInterface passes, which pins the lower bound of the version. */
  Check(Init(10999) == -3, "version 10999 is refused with -3");
  Check(liveBlocks == 0, "a refused start keeps no memory");
}

void ShortInterface(void) {
  KfHostInterface made = MakeTable(11000);
  /* The version stays 11000 and only the stated size shrinks, so the refusal has to come from the
     size. */
  made.size -= (uint32_t)sizeof made.shortcut;
  Check(InitWith(made) == -3, "a table whose size ends before its shortcut table is refused with -3");
  Check(liveBlocks == 0, "a refused start keeps no memory");
}

void NoStandardSet(void) {
  /* The host table is there to copy from, so the missing standard set is what stops the start. */
  AddFile(HOST_TABLE);
  Check(Start() == 0, "without the standard set action 2 answers 0");
  Check(copies == 0, "nothing is copied");
  Check(registrations == 0, "nothing is registered");
  EndAndCheckBalance();
}

/* Both possible sources exist, which shows that the host table is preferred over the standard set. */
void StartupFromHostTable(void) {
  AddFile(STANDARD_SET);
  AddFile(HOST_TABLE);
  Check(Start() == 1, "action 2 answers 1");
  Check(copies == 1 && strcmp(copySource, HOST_TABLE) == 0 && strcmp(copyTarget, STARTUP_SET) == 0 &&
            copyFlags == 3,
        "one copy of the host table to the start-up set with flags 3 (was %d: %s -> %s, %d)", copies, copySource,
        copyTarget, copyFlags);
  /* Register sets the hooks only when it accepts the call. */
  Check(commandHooks != NULL, "the command is registered");
  EndAndCheckBalance();
}

/* With no host table, the standard set becomes the source of the start-up set. */
void StartupFromStandardSet(void) {
  AddFile(STANDARD_SET);
  Check(Start() == 1, "action 2 answers 1");
  Check(copies == 1 && strcmp(copySource, STANDARD_SET) == 0 && strcmp(copyTarget, STARTUP_SET) == 0 &&
            copyFlags == 3,
        "one copy of the standard set to the start-up set with flags 3 (was %d: %s -> %s, %d)", copies,
        copySource, copyTarget, copyFlags);
  EndAndCheckBalance();
}

void ReloadStartupSet(void) {
  AddFile(STANDARD_SET);
  AddFile(STARTUP_SET);
  Check(Start() == 1, "action 2 answers 1");
  /* An empty log also rules out a copy over the existing start-up set, since FileCopy logs each
     call. */
  Check(events[0] == '\0', "starting loads no set (%s)", events);
  Check(Message(KF_MSG_RELOAD_STARTUP_SET) == 1, "message 1001 answers 1");
  Check(strcmp(events, "load " STARTUP_SET " 0;post 0;") == 0,
        "message 1001 loads the start-up set with 0, then posts one update (was %s)", events);
  EndAndCheckBalance();
}
