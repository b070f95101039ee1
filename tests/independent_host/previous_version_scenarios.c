/*
 * A set's previous version: the sub-menu's restore entry, the restore
 * (SUBID_RESTORE_PREVIOUS) and its question, and the offer of the previous
 * version when a set cannot be loaded. Every file holds a version's name
 * (host_files.c), so a scenario sees which version ends up where.
 */
#include <stdio.h>
#include <string.h>

#include "tests/independent_host/session.h"

#define PREVIOUS(path) path ".previous"
#define SWAP(path) path ".swap"
#define MINE SET("mine.shortcut")
#define RESTORE_ENTRY "1006:" TEXT_RESTORE_PREVIOUS ";"
#define ASKED_RESTORE "ask " TEXT_ASK_RESTORE_PREVIOUS ";"
#define ASKED_LOAD_PREVIOUS "ask " TEXT_ASK_LOAD_PREVIOUS ";"
#define LOADED(path) "load " path " 0;"
#define SWAPPED(path) \
  "copy " path " " SWAP(path) " 3;copy " PREVIOUS(path) " " path " 3;copy " SWAP(path) " " PREVIOUS(path) " 3;"

/* The menu's end: the actions, and the restore entry after them. */
#define ACTIONS_AND_RESTORE MENU_ACTIONS RESTORE_ENTRY

void MenuPreviousVersion(void) {
  static const struct {
    const char *name;
    int32_t pick; /* moves the mark first; 0 for none */
    const char *previous; /* a previous version added first, or NULL */
    const char *menu;
  } cases[] = {
      {"the checked start-up set without one", 0, NULL,
       "1003:" TEXT_STARTUP_SET MARK ";2000:mine;2001:other;1004:" TEXT_STANDARD_SET ";" MENU_ACTIONS},
      {"the checked start-up set with one", 0, PREVIOUS(STARTUP_SET),
       "1003:" TEXT_STARTUP_SET MARK ";2000:mine;2001:other;1004:" TEXT_STANDARD_SET ";" ACTIONS_AND_RESTORE},
      {"the mark moved to the standard set, without one", SUBID_STANDARD, NULL,
       "1003:" TEXT_STARTUP_SET ";2000:mine;2001:other;1004:" TEXT_STANDARD_SET MARK ";" MENU_ACTIONS},
      {"the checked standard set with one", SUBID_STANDARD, PREVIOUS(STANDARD_SET),
       "1003:" TEXT_STARTUP_SET ";2000:mine;2001:other;1004:" TEXT_STANDARD_SET MARK ";" ACTIONS_AND_RESTORE},
      {"a checked saved set with one", 2000, PREVIOUS(SET("mine.shortcut")),
       "1003:" TEXT_STARTUP_SET ";2000:mine" MARK ";2001:other;1004:" TEXT_STANDARD_SET ";" ACTIONS_AND_RESTORE},
      /* Another set's previous version is none of the checked set's. */
      {"the mark moved to a saved set without one", 2001, NULL,
       "1003:" TEXT_STARTUP_SET ";2000:mine;2001:other" MARK ";1004:" TEXT_STANDARD_SET ";" MENU_ACTIONS},
  };
  if (StartWithCommand()) {
    AddFile(SET("mine.shortcut"));
    AddFile(SET("other.shortcut"));
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      KfBool answer;
      Menu(&answer);
      if (cases[i].pick != 0) Check(Run(cases[i].pick), "%d answers TRUE", (int)cases[i].pick);
      if (cases[i].previous != NULL) AddFile(cases[i].previous);
      CheckText(Menu(&answer), cases[i].menu, "the sub-menu", cases[i].name);
      Check(answer, "BuildSubMenu answers TRUE: %s", cases[i].name);
    }
    /* The checked set gone, its previous version's file left: nothing to
       offer. */
    AddFile(PREVIOUS(SET("other.shortcut")));
    RemoveEntry(SET("other.shortcut"));
    KfBool answer;
    CheckText(Menu(&answer), "1003:" TEXT_STARTUP_SET ";2000:mine;1004:" TEXT_STANDARD_SET ";" MENU_ACTIONS,
              "the sub-menu", "the checked set gone, its previous version left");
  }
  EndAndCheckBalance();
}

/* The previous version's file of the set file `path`. */
static const char *PreviousOf(const char *path) {
  static char previous[512];
  snprintf(previous, sizeof previous, "%s.previous", path);
  return previous;
}

/* The set `path` holds "now" and its previous version "before". */
static void HoldTwoVersions(const char *path) {
  AddFileHolding(path, "now");
  AddFileHolding(PreviousOf(path), "before");
}

static void CheckVersions(const char *path, const char *set, const char *previous, const char *what) {
  CheckText(Content(path), set, "the set", what);
  CheckText(Content(PreviousOf(path)), previous, "its previous version", what);
}

void RestorePrevious(void) {
  if (StartWithCommand()) {
    HoldTwoVersions(MINE);
    KfBool answer;
    Menu(&answer);
    Check(Run(2000), "choosing mine answers TRUE");

    answers = "n";
    ClearEvents();
    Check(Run(SUBID_RESTORE_PREVIOUS), "1006 answered no answers TRUE");
    CheckText(events, ASKED_RESTORE, "1006 answered no asks and does nothing else", "");
    CheckVersions(MINE, "now", "before", "after a no");

    /* Twice: back and forth. The restored set is loaded as its entry would. */
    answers = "yy";
    ClearEvents();
    Check(Run(SUBID_RESTORE_PREVIOUS), "1006 answered yes answers TRUE");
    CheckText(events, ASKED_RESTORE SWAPPED(SET("mine.shortcut")) LOADED(SET("mine.shortcut")), "1006's host calls",
              "the first restore");
    CheckVersions(MINE, "before", "now", "after the first restore");
    CheckText(shortcutTableHolds, "before", "the table", "after the first restore");
    CheckText(Marked(), "2000:mine;", "the mark", "after the first restore");
    ClearEvents();
    Check(Run(SUBID_RESTORE_PREVIOUS), "1006 again answers TRUE");
    CheckText(events, ASKED_RESTORE SWAPPED(SET("mine.shortcut")) LOADED(SET("mine.shortcut")), "1006's host calls",
              "the second restore");
    CheckVersions(MINE, "now", "before", "after the second restore");
    CheckText(shortcutTableHolds, "now", "the table", "after the second restore");

    /* The start-up set reaches the table at launch only. */
    HoldTwoVersions(STARTUP_SET);
    Check(Run(SUBID_STARTUP), "1003 answers TRUE");
    answers = "y";
    ClearEvents();
    Check(Run(SUBID_RESTORE_PREVIOUS), "1006 for the start-up set answers TRUE");
    CheckText(events, ASKED_RESTORE SWAPPED(STARTUP_SET), "1006's host calls", "the start-up set");
    CheckVersions(STARTUP_SET, "before", "now", "the start-up set");
    CheckText(shortcutTableHolds, "now", "the table", "after restoring the start-up set");

    HoldTwoVersions(STANDARD_SET);
    Check(Run(SUBID_STANDARD), "1004 answers TRUE");
    answers = "y";
    ClearEvents();
    Check(Run(SUBID_RESTORE_PREVIOUS), "1006 for the standard set answers TRUE");
    CheckText(events, ASKED_RESTORE SWAPPED(STANDARD_SET) LOADED(STANDARD_SET), "1006's host calls",
              "the standard set");
    CheckVersions(STANDARD_SET, "before", "now", "the standard set");
    CheckText(shortcutTableHolds, "before", "the table", "after restoring the standard set");
  }
  EndAndCheckBalance();
}

void RestorePreviousFails(void) {
  static const struct {
    const char *name;
    int copyFails;
    int unloadable;
    const char *events;
    const char *set, *previous, *swap;
  } cases[] = {
      {"the set cannot be parked", 1, 0, ASKED_RESTORE "copy " SET("mine.shortcut") " " SWAP(SET("mine.shortcut")) " 3;" SHOWN_ERROR,
       "now", "before", "old"},
      {"the previous version cannot be copied over the set", 2, 0,
       ASKED_RESTORE "copy " SET("mine.shortcut") " " SWAP(SET("mine.shortcut")) " 3;copy " PREVIOUS(SET("mine.shortcut")) " "
       SET("mine.shortcut") " 3;" SHOWN_ERROR,
       "now", "before", "now"},
      /* Both versions are still there: the one that was current in the swap
         file alone. */
      {"the parked set cannot be copied back", 3, 0, ASKED_RESTORE SWAPPED(SET("mine.shortcut")) SHOWN_ERROR, "before",
       "before", "now"},
      /* The previous version is one the host cannot load. */
      {"the restored set cannot be loaded", 0, 1, ASKED_RESTORE SWAPPED(SET("mine.shortcut")) LOADED(SET("mine.shortcut")) SHOWN_ERROR,
       "before", "now", "now"},
  };
  if (StartWithCommand()) {
    AddFile(MINE);
    KfBool answer;
    Menu(&answer);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      HoldTwoVersions(MINE);
      AddFileHolding(SWAP(MINE), "old");
      AddEntry(PREVIOUS(MINE), cases[i].unloadable ? ENTRY_UNLOADABLE : 0);
      Check(Run(2000), "choosing mine answers TRUE");
      answers = "y";
      copyFailsAt = cases[i].copyFails;
      ClearEvents();
      Check(!Run(SUBID_RESTORE_PREVIOUS), "1006 answers FALSE: %s", cases[i].name);
      copyFailsAt = 0;
      CheckText(events, cases[i].events, "1006's host calls", cases[i].name);
      CheckVersions(MINE, cases[i].set, cases[i].previous, cases[i].name);
      CheckText(Content(SWAP(MINE)), cases[i].swap, "the swap file", cases[i].name);
      if (cases[i].copyFails > 0) {
        /* The next restore ends the swap: one that stopped after parking the
           set goes on from the copy that failed. */
        answers = "y";
        Check(Run(SUBID_RESTORE_PREVIOUS), "the next 1006 answers TRUE: %s", cases[i].name);
        CheckVersions(MINE, "before", "now", cases[i].name);
      }
    }

    /* A pick from a menu out of step with the folder finds none. */
    AddEntry(MINE, 0);
    HoldTwoVersions(MINE);
    RemoveEntry(PREVIOUS(MINE));
    Check(Run(2000), "choosing mine answers TRUE");
    answers = "y";
    ClearEvents();
    Check(!Run(SUBID_RESTORE_PREVIOUS), "1006 without a previous version answers FALSE");
    CheckText(events, SHOWN_ERROR, "1006 without a previous version asks nothing and shows the error once", "");
    CheckText(Content(MINE), "now", "the set", "1006 without a previous version");
  }
  EndAndCheckBalance();
}

void LoadFailedPrevious(void) {
  static const struct {
    const char *name;
    int32_t id;
    const char *file;
    int previous;  /* kind of its previous version, or -1 for none */
    const char *answers;
    KfBool answer;
    const char *events, *table;
  } cases[] = {
      {"a saved set, yes", 2000, SET("mine.shortcut"), 0, "y", 1,
       LOADED(SET("mine.shortcut")) ASKED_LOAD_PREVIOUS LOADED(PREVIOUS(SET("mine.shortcut"))), "before"},
      /* The question has told the user; nothing more is shown. */
      {"a saved set, no", 2000, SET("mine.shortcut"), 0, "n", 0, LOADED(SET("mine.shortcut")) ASKED_LOAD_PREVIOUS,
       "factory"},
      {"a saved set without a previous version", 2000, SET("mine.shortcut"), -1, "y", 0,
       LOADED(SET("mine.shortcut")) SHOWN_ERROR, "factory"},
      {"a saved set whose previous version cannot be loaded either", 2000, SET("mine.shortcut"), ENTRY_UNLOADABLE, "y",
       0, LOADED(SET("mine.shortcut")) ASKED_LOAD_PREVIOUS LOADED(PREVIOUS(SET("mine.shortcut"))) SHOWN_ERROR,
       "factory"},
      {"the standard set, yes", SUBID_STANDARD, STANDARD_SET, 0, "y", 1,
       LOADED(STANDARD_SET) ASKED_LOAD_PREVIOUS LOADED(PREVIOUS(STANDARD_SET)), "before"},
      {"the standard set, no", SUBID_STANDARD, STANDARD_SET, 0, "n", 0, LOADED(STANDARD_SET) ASKED_LOAD_PREVIOUS,
       "factory"},
  };
  if (StartWithCommand()) {
    AddFile(SET("mine.shortcut"));
    KfBool answer;
    Menu(&answer);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      const char *file = cases[i].file;
      const char *previous = PreviousOf(file);
      HoldTwoVersions(file);
      AddEntry(file, ENTRY_UNLOADABLE);
      if (cases[i].previous < 0) {
        RemoveEntry(previous);
      } else {
        AddEntry(previous, cases[i].previous);
      }
      snprintf(shortcutTableHolds, sizeof shortcutTableHolds, "factory");
      answers = cases[i].answers;
      ClearEvents();
      Check(Run(cases[i].id) == cases[i].answer, "%d answers %d: %s", (int)cases[i].id, (int)cases[i].answer,
            cases[i].name);
      CheckText(events, cases[i].events, "the host calls", cases[i].name);
      CheckText(shortcutTableHolds, cases[i].table, "the table", cases[i].name);
      /* The set's files stay as they are, for the user to inspect or restore. */
      CheckText(Content(file), "now", "the set", cases[i].name);
      AddEntry(file, 0);
    }
  }
  EndAndCheckBalance();
}
