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
int32_t Init(int32_t version);
int32_t Message(int32_t id);
/* Action 1, message 1 and action 2; answers action 2's answer. */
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

Scenario QueryBeforeStart, OldInterface, NoStandardSet, StartupFromHostTable, StartupFromStandardSet,
    ReloadStartupSet;
Scenario MenuFreshStart, MenuSavedSets, MenuMissingReservedSets, MenuStaleCurrentSet, MenuNoIterator;
Scenario RunStartupEntry, RunStandardEntry, RunSavedEntry, RunSavedEntryEmptyList, RunLoadFromFile,
    RunStoreStartup, RunIdsWithoutOperation;
Scenario SaveAsFolderMissing, SaveAsDialog, SaveAsRefusedNames;

#endif
