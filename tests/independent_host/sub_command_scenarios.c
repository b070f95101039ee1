/*
 * The sub-commands other than save-as: what each id loads or saves, what it
 * asks and shows, what it answers, and where the check mark is afterwards.
 * Each table row starts from a known mark, so that a row can show whether
 * the mark moved.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "tests/independent_host/session.h"

/* path has to be a string literal, because it is joined to its neighbours. add is turned into text
   as written, so a 0 makes the entry end in " 0;". */
#define LOADED(path, add) "load " path " " #add ";"

/* Both halves first put the mark on the standard entry with 1004. The mark stands on the start-up
   entry after a fresh start, so without that step a 1003 that did nothing would pass too. */
void RunStartupEntry(void) {
  if (StartWithCommand()) {
    Check(Run(SUBID_STANDARD), "1004 answers TRUE");
    CheckText(Marked(), MARKED_STANDARD, "after 1004", "");
    ClearEvents();
    Check(Run(SUBID_STARTUP), "1003 answers TRUE");
    CheckText(events, "", "1003 loads nothing and shows nothing", "");
    CheckText(Marked(), MARKED_STARTUP, "1003 moves the mark to the start-up entry", "");

    Check(Run(SUBID_STANDARD), "1004 answers TRUE");
    RemoveEntry(STARTUP_SET);
    /* Drops the load that 1004 has just logged, so that the comparison sees 1003's own events
       alone. */
    ClearEvents();
    Check(!Run(SUBID_STARTUP), "1003 without the start-up file answers FALSE");
    CheckText(events, SHOWN_ERROR, "1003 without the start-up file shows the error once", "");
    CheckText(Marked(), MARKED_STANDARD, "1003 without the start-up file leaves the mark", "");
  }
  /* Stands outside the if, so the plug-in is ended and its balance checked even when
     StartWithCommand answers 0. */
  EndAndCheckBalance();
}

void RunStandardEntry(void) {
  /* An enumerator is a constant expression, which a static table's initializer needs; a const int
     would not be one in C. */
  enum { MISSING = -1 };
  static const struct {
    const char *name;
    int standard; /* the standard set's kind, or MISSING */
    KfBool answer;
    /* A failed load and a missing file differ in the mark: the unloadable set is still passed to
       the host and becomes current, while the missing one gives the error without a load and
       leaves the mark on the start-up entry. */
    const char *events, *marked;
  } cases[] = {
      {"loadable", 0, 1, LOADED(STANDARD_SET, 0), MARKED_STANDARD},
      {"not loadable", ENTRY_UNLOADABLE, 0, LOADED(STANDARD_SET, 0) SHOWN_ERROR, MARKED_STANDARD},
      {"missing", MISSING, 0, SHOWN_ERROR, MARKED_STARTUP},
  };
  if (StartWithCommand()) {
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      /* Puts the standard set back, so that no row depends on the state in which the row before
         left it. */
      AddFile(STANDARD_SET);
      Check(Run(SUBID_STARTUP), "1003 answers TRUE");
      if (cases[i].standard == MISSING) {
        RemoveEntry(STANDARD_SET);
      } else {
        AddEntry(STANDARD_SET, cases[i].standard);
      }
      ClearEvents();
      Check(Run(SUBID_STANDARD) == cases[i].answer, "1004 answers %d: standard set %s", (int)cases[i].answer, cases[i].name);
      CheckText(events, cases[i].events, "1004's host calls", cases[i].name);
      CheckText(Marked(), cases[i].marked, "the mark after 1004", cases[i].name);
    }
  }
  EndAndCheckBalance();
}

/* An id from 2000 up is a position in the list of saved sets: with a, b and c present, 2001 is b
   and 2003 is the first past the end. A listed set that fails to load still takes the mark; an id
   past the end reaches no load and leaves the mark alone. */
void RunSavedEntry(void) {
  static const struct {
    int32_t id;
    KfBool answer;
    const char *events, *marked;
  } cases[] = {
      {2000, 1, LOADED(SET("a.shortcut"), 0), "2000:a;"},
      {2002, 1, LOADED(SET("c.shortcut"), 0), "2002:c;"},
      {2001, 0, LOADED(SET("b.shortcut"), 0) SHOWN_ERROR, "2001:b;"},
      {2003, 0, SHOWN_ERROR, MARKED_STARTUP},
      {3000, 0, SHOWN_ERROR, MARKED_STARTUP},
      {INT32_MAX, 0, SHOWN_ERROR, MARKED_STARTUP},
  };
  if (StartWithCommand()) {
    AddFile(SET("a.shortcut"));
    AddEntry(SET("b.shortcut"), ENTRY_UNLOADABLE);
    AddFile(SET("c.shortcut"));
    /* Needed for more than the check: Marked builds the sub-menu, and that build gives a, b and c
       the ids 2000 to 2002 which the first row relies on. */
    CheckText(Marked(), MARKED_STARTUP, "before any choice", "");
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      char id[16];
      snprintf(id, sizeof id, "%ld", (long)cases[i].id);
      /* Takes the mark off the entry the row before chose. Otherwise 2003, which follows 2001,
         would find it on b. */
      Check(Run(SUBID_STARTUP), "1003 answers TRUE");
      ClearEvents();
      Check(Run(cases[i].id) == cases[i].answer, "id %s answers %d", id, (int)cases[i].answer);
      CheckText(events, cases[i].events, "the host calls of id", id);
      CheckText(Marked(), cases[i].marked, "the mark after id", id);
    }

    /* The ids address the list of the last build, not the folder as it is. */
    AddFile(SET("d.shortcut"));
    ClearEvents();
    Check(!Run(2003), "a set added since the last build has no id yet");
    CheckText(events, SHOWN_ERROR, "id 2003 before the next build", "");
    KfBool answer;
    /* Menu makes the new build, so it has to come before the second Run(2003). Its answer is not
       looked at here. */
    Check(strstr(Menu(&answer), "2003:d;") != NULL, "the next build lists the added set as 2003");
    ClearEvents();
    Check(Run(2003), "id 2003 after the next build answers TRUE");
    CheckText(events, LOADED(SET("d.shortcut"), 0), "id 2003 after the next build", "");
  }
  EndAndCheckBalance();
}

/* Covers two kinds of empty list: none built yet, and one built from a folder without saved sets.
   The log is not cleared before the first check, which therefore needs it empty when
   StartWithCommand returns. */
void RunSavedEntryEmptyList(void) {
  if (StartWithCommand()) {
    Check(!Run(SUBID_FIRST_SAVED), "id 2000 before any build answers FALSE");
    CheckText(events, SHOWN_ERROR, "id 2000 before any build", "");
    /* This call also makes the first build; without it the second half would only repeat the
       first. */
    CheckText(Marked(), MARKED_STARTUP, "the mark after id 2000 before any build", "");
    ClearEvents();
    Check(!Run(SUBID_FIRST_SAVED), "id 2000 with no saved set answers FALSE");
    CheckText(events, SHOWN_ERROR, "id 2000 with no saved set", "");
    CheckText(Marked(), MARKED_STARTUP, "the mark after id 2000 with no saved set", "");
  }
  EndAndCheckBalance();
}

#define SELECTED "select 0 0 " TEXT_SELECT_FILE_TITLE " [];"

/* Cancelling counts as success and shows no error. A path that does not exist is still handed to
   the host to load, unlike a missing set behind 1003 or 1004. The mark is set once, before the
   loop, since no row may move it, not even the one that loads the start-up set's own file. */
void RunLoadFromFile(void) {
  static const struct {
    const char *name;
    const char *chosen;
    KfBool answer;
    const char *events;
  } cases[] = {
      {"cancelled", NULL, 1, SELECTED},
      {"a file elsewhere", "/elsewhere/x.shortcut", 1, SELECTED LOADED("/elsewhere/x.shortcut", 0)},
      {"a saved set", SET("mine.shortcut"), 1, SELECTED LOADED(SET("mine.shortcut"), 0)},
      {"the start-up set", STARTUP_SET, 1, SELECTED LOADED(STARTUP_SET, 0)},
      {"a file the host cannot load", "/elsewhere/broken.shortcut", 0,
       SELECTED LOADED("/elsewhere/broken.shortcut", 0) SHOWN_ERROR},
      {"a file that is not there", "/elsewhere/none.shortcut", 0,
       SELECTED LOADED("/elsewhere/none.shortcut", 0) SHOWN_ERROR},
  };
  if (StartWithCommand()) {
    AddFile("/elsewhere/x.shortcut");
    AddEntry("/elsewhere/broken.shortcut", ENTRY_UNLOADABLE);
    AddFile(SET("mine.shortcut"));
    Check(Run(SUBID_STANDARD), "1004 answers TRUE");
    CheckText(Marked(), MARKED_STANDARD, "after 1004", "");
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      chosenFile = cases[i].chosen;
      ClearEvents();
      Check(Run(SUBID_LOAD_FILE) == cases[i].answer, "1001 answers %d: %s", (int)cases[i].answer, cases[i].name);
      CheckText(events, cases[i].events, "1001's host calls", cases[i].name);
      CheckText(Marked(), MARKED_STANDARD, "1001 never moves the mark", cases[i].name);
    }
    chosenFile = NULL;
  }
  EndAndCheckBalance();
}

#define ASKED_STARTUP "ask " TEXT_ASK_OVERWRITE_STARTUP ";"
#define SAVED_STARTUP "save " STARTUP_SET ";"
#define KEPT_STARTUP "copy " STARTUP_SET " " STARTUP_SET ".previous 3;"

/* Once the save goes ahead the mark moves, even if the copy or the save then fails; answering no
   leaves it and still answers TRUE. When the save fails after the copy, "old" has already replaced
   "older", so both files hold "old". With no start-up set there is neither question nor copy, and
   "older" stays. */
void RunStoreStartup(void) {
  static const struct {
    const char *name;
    int startupExists;
    const char *answers;
    int savesFail, copyFails;
    KfBool answer;
    const char *events, *marked;
    /* The start-up set and its previous version afterwards; the set held
       "old" and its previous version "older" before, the table "table". */
    const char *startup, *previous;
  } cases[] = {
      {"present, answered no", 1, "n", 0, 0, 1, ASKED_STARTUP, MARKED_STANDARD, "old", "older"},
      {"present, answered yes", 1, "y", 0, 0, 1, ASKED_STARTUP KEPT_STARTUP SAVED_STARTUP, MARKED_STARTUP, "table",
       "old"},
      /* Nothing is written over without its previous version kept. */
      {"present, answered yes, the keep fails", 1, "y", 0, 1, 0, ASKED_STARTUP KEPT_STARTUP SHOWN_ERROR,
       MARKED_STARTUP, "old", "older"},
      {"present, answered yes, the save fails", 1, "y", 1, 0, 0,
       ASKED_STARTUP KEPT_STARTUP SAVED_STARTUP SHOWN_ERROR, MARKED_STARTUP, "old", "old"},
      /* Nothing to keep. */
      {"missing", 0, "", 0, 0, 1, SAVED_STARTUP, MARKED_STARTUP, "table", "older"},
      /* The mark moved to a start-up entry that the failed save left out. */
      {"missing, the save fails", 0, "", 1, 0, 0, SAVED_STARTUP SHOWN_ERROR, "", "(none)", "older"},
  };
  if (StartWithCommand()) {
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      Check(Run(SUBID_STANDARD), "1004 answers TRUE");
      /* Both files are laid out anew for each row, because the run before may have rewritten them. */
      if (cases[i].startupExists) {
        AddFileHolding(STARTUP_SET, "old");
      } else {
        RemoveEntry(STARTUP_SET);
      }
      AddFileHolding(STARTUP_SET ".previous", "older");
      /* Set after 1004, so that the table holds this text at the time of the save, whatever
         loading the standard set did to it. */
      snprintf(shortcutTableHolds, sizeof shortcutTableHolds, "table");
      answers = cases[i].answers;
      savesFail = cases[i].savesFail;
      copyFailsAt = cases[i].copyFails;
      ClearEvents();
      Check(Run(SUBID_STORE_STARTUP) == cases[i].answer, "1002 answers %d: start-up set %s", (int)cases[i].answer, cases[i].name);
      /* The failures are switched off at once, so that they cannot reach the next row's steps. */
      savesFail = 0;
      copyFailsAt = 0;
      CheckText(events, cases[i].events, "1002's host calls", cases[i].name);
      CheckText(Content(STARTUP_SET), cases[i].startup, "the start-up set after 1002", cases[i].name);
      CheckText(Content(STARTUP_SET ".previous"), cases[i].previous, "its previous version after 1002", cases[i].name);
      CheckText(Marked(), cases[i].marked, "the mark after 1002", cases[i].name);
    }
  }
  EndAndCheckBalance();
}

/* The ids lie beside the valid ranges, such as 999 and 1005 around 1000 to 1004 and 1999 below
   2000, or are zero or negative. They answer TRUE in silence, whereas an id from 2000 up without a
   set answers FALSE with an error. */
void RunIdsWithoutOperation(void) {
  static const int32_t ids[] = {0, 999, 1005, 1007, 1999, -1, -2000, INT32_MIN};
  if (StartWithCommand()) {
    AddFile(SET("mine.shortcut"));
    Check(Run(SUBID_STANDARD), "1004 answers TRUE");
    /* The build made here also lists "mine" as 2000, so an id wrongly taken for a saved set would
       have something to load. */
    CheckText(Marked(), MARKED_STANDARD, "after 1004", "");
    /* Whatever a stray operation asked would be answered and so show up. */
    answers = "yyyy";
    chosenFile = SET("mine.shortcut");
    /* Static, because dialogScript still points here after the function returns. */
    static const DialogStep save[] = {{"stray", PRESS_OK}, {NULL, 0}};
    for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) {
      char id[16];
      snprintf(id, sizeof id, "%ld", (long)ids[i]);
      dialogScript = save;
      ClearEvents();
      Check(Run(ids[i]), "id %s answers TRUE", id);
      CheckText(events, "", "the host calls of id", id);
    }
    CheckText(Marked(), MARKED_STANDARD, "the mark after ids that name no operation", "");
    chosenFile = NULL;
  }
  EndAndCheckBalance();
}
