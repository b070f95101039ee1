/*
 * The command's sub-menu: which entries the plug-in stores, in which order,
 * under which ids and labels, and which one carries the check mark.
 */
#include <stdio.h>
#include <string.h>

#include "tests/independent_host/session.h"

/* Fixes the menu after a start in which nothing was chosen yet: the start-up set carries the mark,
   the standard set follows and the action entries close the list. */
void MenuFreshStart(void) {
  if (StartWithCommand()) {
    char first[2048];
    KfBool answer;
    /* Keeps the first result in its own buffer, so the comparison with the second build does not
       depend on what the text returned by Menu holds by then. */
    snprintf(first, sizeof first, "%s", Menu(&answer));
    Check(answer, "BuildSubMenu answers TRUE");
    CheckText(first, "1003:" TEXT_STARTUP_SET MARK ";1004:" TEXT_STANDARD_SET ";" MENU_ACTIONS,
              "the sub-menu of a fresh start", "");
    /* Read before Menu runs again, so the expected text holds exactly one listing. */
    CheckText(events, "list " SETS_FOLDER " 0;", "building the sub-menu lists the sets folder and nothing else", "");
    CheckText(Menu(&answer), first, "a second build with nothing changed", "");
  }
  EndAndCheckBalance();
}

/* Brings its own closing semicolon, so it can stand directly before MENU_ACTIONS when the literals
   are joined. */
#define STANDARD "1004:" TEXT_STANDARD_SET ";"

void MenuSavedSets(void) {
  if (StartWithCommand()) {
    /* Added in this order, which is the iterator's. */
    AddFile(SET("zeta.shortcut"));
    /* The next three carry the right suffix and are left out for their kind alone: folder, hidden
       entry, package. */
    AddEntry(SET("old.shortcut"), ENTRY_FOLDER);
    AddEntry(SET("hidden.shortcut"), ENTRY_HIDDEN);
    AddEntry(SET("bundle.shortcut"), ENTRY_PACKAGE);
    AddFile(SET("notes.txt"));
    /* The suffix must end the name, so this one is left out; below, "shortcut" without a dot is
       left out too, while "v1.2.shortcut" loses only its last part. */
    AddFile(SET("alpha.shortcut.bak"));
    AddFile(SET("alpha.shortcut"));
    AddFile(SET("shortcut"));
    AddFile(SET(" two words .shortcut"));
    AddFile(SET("v1.2.shortcut"));
    AddFile(USER_FOLDER "/prefs/elsewhere.shortcut");
    KfBool answer;
    /* Left-out entries use up no id: alpha is the seventh entry added here, yet gets 2001, right
       after zeta. */
    CheckText(Menu(&answer),
              "1003:" TEXT_STARTUP_SET MARK ";2000:zeta;2001:alpha;2002: two words ;2003:v1.2;"
              STANDARD MENU_ACTIONS,
              "saved sets in the order found, without the suffix, the rest left out", "");
    Check(answer, "BuildSubMenu answers TRUE");

    Check(Run(2001), "choosing a saved set answers TRUE");
    CheckText(Menu(&answer),
              "1003:" TEXT_STARTUP_SET ";2000:zeta;2001:alpha" MARK ";2002: two words ;2003:v1.2;"
              STANDARD MENU_ACTIONS,
              "the chosen saved set carries the marker right after its name", "");

    RemoveEntry(SET("zeta.shortcut"));
    AddFile(SET("beta.shortcut"));
    /* With zeta gone alpha moves from 2001 to 2000 and keeps the mark, so the current set is not
       remembered by its id. */
    CheckText(Menu(&answer),
              "1003:" TEXT_STARTUP_SET ";2000:alpha" MARK ";2001: two words ;2002:v1.2;2003:beta;"
              STANDARD MENU_ACTIONS,
              "the next build shows the folder as it is now, numbered afresh", "");
  }
  EndAndCheckBalance();
}

void MenuMissingReservedSets(void) {
  static const struct {
    const char *name;
    int startup, standard;
    const char *menu;
  } cases[] = {
      {"start-up set missing", 0, 1, "2000:mine;1004:" TEXT_STANDARD_SET ";" MENU_ACTIONS},
      {"standard set missing", 1, 0, "1003:" TEXT_STARTUP_SET MARK ";2000:mine;" MENU_ACTIONS},
      {"both missing", 0, 0, "2000:mine;" MENU_ACTIONS},
  };
  if (StartWithCommand()) {
    AddFile(SET("mine.shortcut"));
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      /* Both files go first, so a case does not depend on what the one before left. Files put back
         come after "mine" in the folder, yet 1003 is still expected ahead of 2000. */
      RemoveEntry(STARTUP_SET);
      RemoveEntry(STANDARD_SET);
      if (cases[i].startup) AddFile(STARTUP_SET);
      if (cases[i].standard) AddFile(STANDARD_SET);
      KfBool answer;
      CheckText(Menu(&answer), cases[i].menu, "the sub-menu", cases[i].name);
      Check(answer, "BuildSubMenu answers TRUE: %s", cases[i].name);
    }
  }
  EndAndCheckBalance();
}

void MenuStaleCurrentSet(void) {
  if (StartWithCommand()) {
    AddFile(SET("gone.shortcut"));
    CheckText(Marked(), MARKED_STARTUP, "a fresh start marks the start-up set, not the new one", "");
    Check(Run(SUBID_FIRST_SAVED), "choosing the saved set answers TRUE");
    CheckText(Marked(), "2000:gone;", "the chosen set is marked", "");
    RemoveEntry(SET("gone.shortcut"));
    KfBool answer;
    /* The mark does not fall back to the start-up set, although that set is in the menu. */
    CheckText(Menu(&answer), "1003:" TEXT_STARTUP_SET ";1004:" TEXT_STANDARD_SET ";" MENU_ACTIONS,
              "a current set that is no longer there marks nothing", "");
  }
  EndAndCheckBalance();
}

void MenuNoIterator(void) {
  if (StartWithCommand()) {
    AddFile(SET("kept.shortcut"));
    KfBool answer;
    /* Proves that id 2000 was valid before, so the FALSE answer further down can only come from
       the failed build. */
    Check(strstr(Menu(&answer), "2000:kept;") != NULL, "the saved set is listed while there is an iterator");
    noIterator = 1;
    ClearEvents();
    CheckText(Menu(&answer), "", "without a folder iterator nothing is stored", "");
    Check(!answer, "without a folder iterator BuildSubMenu answers FALSE");
    /* The failed build also forgot the list it had. */
    Check(!Run(SUBID_FIRST_SAVED), "id 2000 after a failed build answers FALSE");
    CheckText(events, SHOWN_ERROR, "id 2000 after a failed build loads nothing and shows the error once", "");
    /* The flag is a global, so it is switched back before the closing checks run. */
    noIterator = 0;
  }
  EndAndCheckBalance();
}
