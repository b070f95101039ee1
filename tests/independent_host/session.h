/*
 * Driving the loaded plug-in as a host does: the entry's actions, the
 * command's hooks, and the balance check that ends every scenario. Also the
 * scenarios themselves, one function each.
 */
#ifndef INDEPENDENT_HOST_SESSION_H
#define INDEPENDENT_HOST_SESSION_H

#include "tests/independent_host/host.h"

/* The library's entry and file, for the scenario that runs. */
extern KfMainFunction entry;
extern const char *libraryFile;

KfMainFunction LoadEntry(const char *file);
/* The host's table as this host fills it in, announcing `version`. */
KfHostInterface MakeTable(int32_t version);
/* KF_ACTION_INIT with `made` (kept until the library is unloaded) and the
   library's file. */
int32_t InitWith(KfHostInterface made);
/* InitWith(MakeTable(version)). */
int32_t Init(int32_t version);
int32_t Message(int32_t id);
/* KF_ACTION_INIT, KF_MSG_INIT_RESOURCES and KF_ACTION_START; answers
   KF_ACTION_START's answer. */
int32_t Start(void);
/* Starts with the standard and the start-up set present; checks that the
   command was registered, which every scenario of the command needs. */
int StartWithCommand(void);
/* Destroys the registered command, ends the plug-in and checks that every
   block and value came back. */
void EndAndCheckBalance(void);

/* The sub-menu as "id:label;" per stored entry; *answer gets BuildSubMenu's
   answer. The text stays valid until the next call. */
const char *Menu(KfBool *answer);
/* The entries of a freshly built sub-menu that carry the check mark, as
   "id:label;" without the marker. */
const char *Marked(void);
KfBool Run(int32_t id);
/* Checks that two texts are equal and shows both when they are not. */
void CheckText(const char *actual, const char *expected, const char *what, const char *detail);

/* The actions that end every sub-menu. */
#define MENU_ACTIONS "0:;1001:" TEXT_LOAD_FROM_FILE ";1000:" TEXT_SAVE_AS ";1002:" TEXT_STORE_STARTUP ";"
#define MARK "&c&"
#define MARKED_STARTUP "1003:" TEXT_STARTUP_SET ";"
#define MARKED_STANDARD "1004:" TEXT_STANDARD_SET ";"
#define SHOWN_ERROR "tell " TEXT_ERROR ";"

typedef void Scenario(void);

/* Every scenario, once: the name it is run by and its function. main.c
   finds the function by the name, and lists the names (--list), of which
   the test runner makes one test each. */
#define SCENARIOS(X)                                       \
  X("query-before-start", QueryBeforeStart)                \
  X("old-interface", OldInterface)                         \
  X("short-interface", ShortInterface)                     \
  X("no-standard-set", NoStandardSet)                      \
  X("startup-from-host-table", StartupFromHostTable)       \
  X("startup-from-standard-set", StartupFromStandardSet)   \
  X("reload-startup-set", ReloadStartupSet)                \
  X("menu-fresh-start", MenuFreshStart)                    \
  X("menu-saved-sets", MenuSavedSets)                      \
  X("menu-missing-reserved-sets", MenuMissingReservedSets) \
  X("menu-stale-current-set", MenuStaleCurrentSet)         \
  X("menu-no-iterator", MenuNoIterator)                    \
  X("run-startup-entry", RunStartupEntry)                  \
  X("run-standard-entry", RunStandardEntry)                \
  X("run-saved-entry", RunSavedEntry)                      \
  X("run-saved-entry-empty-list", RunSavedEntryEmptyList)  \
  X("run-load-from-file", RunLoadFromFile)                 \
  X("run-store-startup", RunStoreStartup)                  \
  X("run-ids-without-operation", RunIdsWithoutOperation)   \
  X("save-as-folder-missing", SaveAsFolderMissing)         \
  X("save-as-dialog", SaveAsDialog)                        \
  X("save-as-refused-names", SaveAsRefusedNames)           \
  X("menu-previous-version", MenuPreviousVersion)          \
  X("restore-previous", RestorePrevious)                   \
  X("restore-previous-fails", RestorePreviousFails)        \
  X("load-failed-previous", LoadFailedPrevious)

#define DECLARE_SCENARIO(name, function) Scenario function;
SCENARIOS(DECLARE_SCENARIO)
#undef DECLARE_SCENARIO

#endif
