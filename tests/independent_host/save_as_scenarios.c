/*
 * Save-as (SUBID_SAVE_AS) and its modal dialog: the user types a name and
 * presses OK or Cancel; the log shows the run of the dialog, every question,
 * save and message in order, and the mark shows what the plug-in made current.
 */
#include <stdio.h>
#include <string.h>

#include "tests/independent_host/session.h"

#define SHOWN "dialog;modal -1 -1 0 0;layout 10011 0;shown;"
#define OK "press 1;"
#define CANCEL "press 2;"
#define CLOSED "closed;"
#define ASKED "ask " TEXT_ASK_OVERWRITE ";"
#define SAVED(path) "save " path ";"
#define KEPT(path) "copy " path " " path ".previous 3;"
#define STEPS(...) ((const DialogStep[]){__VA_ARGS__, {NULL, 0}})
/* Names at the length limit: 237 bytes, which ".shortcut" makes a file name
   of 246, the most a set's file name may hold so that ".previous" makes
   one of 255; and "€", three bytes. */
#define N40 "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
#define N200 N40 N40 N40 N40 N40
#define N34 "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
#define LONGEST N200 N34 "nnn"
#define EURO "\xE2\x82\xAC"

void SaveAsFolderMissing(void) {
  static const struct {
    const char *name;
    int kind; /* of the entry in the sets folder's place, or -1 for none */
  } cases[] = {{"no sets folder", -1}, {"a file in the sets folder's place", 0}};
  static const DialogStep typed[] = {{"mine", PRESS_OK}, {NULL, 0}};
  if (StartWithCommand()) {
    Check(Run(SUBID_STANDARD), "1004 answers TRUE");
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      RemoveEntry(SETS_FOLDER);
      if (cases[i].kind >= 0) AddEntry(SETS_FOLDER, cases[i].kind);
      dialogScript = typed;
      ClearEvents();
      Check(!Run(SUBID_SAVE_AS), "1000 answers FALSE: %s", cases[i].name);
      CheckText(events, SHOWN_ERROR, "1000 shows the error once and opens no dialog", cases[i].name);
      AddEntry(SETS_FOLDER, ENTRY_FOLDER);
      CheckText(Marked(), MARKED_STANDARD, "the mark after 1000", cases[i].name);
    }
  }
  EndAndCheckBalance();
}

typedef struct SaveAsCase {
  const char *name;
  const char *existing; /* a saved set in the folder beforehand */
  int32_t markFirst;    /* the entry made current before save-as */
  int savesFail, layoutFails, dialogsFail, copyFails;
  const char *answers;
  const DialogStep *script;
  const char *events, *marked;
  /* When set: the existing set and its previous version afterwards; the
     set held "existing" before, the table "table". */
  const char *set, *previous;
} SaveAsCase;

/* At file scope, so that the scripts are static as well. */
static const SaveAsCase saveAsCases[] = {
    {.name = "a new name", .markFirst = SUBID_STANDARD, .script = STEPS({"mine", PRESS_OK}),
     .events = SHOWN OK SAVED(SET("mine.shortcut")) CLOSED, .marked = "2000:mine;"},
    {.name = "spaces are kept", .markFirst = SUBID_STANDARD, .script = STEPS({" my set ", PRESS_OK}),
     .events = SHOWN OK SAVED(SET(" my set .shortcut")) CLOSED, .marked = "2000: my set ;"},
    /* The suffix is added after the whole name: the set named up to its
       last dot is another set, neither asked about nor replaced. */
    {.name = "a name with dots", .existing = "Rig v1.shortcut", .markFirst = SUBID_STANDARD,
     .script = STEPS({"Rig v1.2", PRESS_OK}), .events = SHOWN OK SAVED(SET("Rig v1.2.shortcut")) CLOSED,
     .marked = "2001:Rig v1.2;"},
    /* A name that already has the suffix is the file's name. This host's
       suffix test compares bytes on every build, so "Rig.SHORTCUT" is
       another name here. The question and the mark follow the one file. */
    {.name = "a name with the suffix", .markFirst = SUBID_STANDARD, .script = STEPS({"Rig.shortcut", PRESS_OK}),
     .events = SHOWN OK SAVED(SET("Rig.shortcut")) CLOSED, .marked = "2000:Rig;"},
    {.name = "a name with the suffix in capitals", .markFirst = SUBID_STANDARD,
     .script = STEPS({"Rig.SHORTCUT", PRESS_OK}), .events = SHOWN OK SAVED(SET("Rig.SHORTCUT.shortcut")) CLOSED,
     .marked = "2000:Rig.SHORTCUT;"},
    {.name = "an existing set, named with the suffix", .existing = "Rig.shortcut", .markFirst = SUBID_STANDARD,
     .answers = "y", .script = STEPS({"Rig.shortcut", PRESS_OK}),
     .events = SHOWN OK ASKED KEPT(SET("Rig.shortcut")) SAVED(SET("Rig.shortcut")) CLOSED, .marked = "2000:Rig;"},
    {.name = "the start-up set's file name", .markFirst = SUBID_STANDARD, .answers = "y",
     .script = STEPS({"startup.shortcut", PRESS_OK}), .events = SHOWN OK ASKED KEPT(STARTUP_SET) SAVED(STARTUP_SET) CLOSED,
     .marked = MARKED_STARTUP},
    /* File names of exactly 246 bytes. */
    {.name = "the longest name", .markFirst = SUBID_STANDARD, .script = STEPS({LONGEST, PRESS_OK}),
     .events = SHOWN OK SAVED(SET(LONGEST ".shortcut")) CLOSED, .marked = "2000:" LONGEST ";"},
    {.name = "the longest name with the suffix", .markFirst = SUBID_STANDARD,
     .script = STEPS({LONGEST ".shortcut", PRESS_OK}), .events = SHOWN OK SAVED(SET(LONGEST ".shortcut")) CLOSED,
     .marked = "2000:" LONGEST ";"},
    {.name = "the longest name, ending in a three-byte letter", .markFirst = SUBID_STANDARD,
     .script = STEPS({N200 N34 EURO, PRESS_OK}), .events = SHOWN OK SAVED(SET(N200 N34 EURO ".shortcut")) CLOSED,
     .marked = "2000:" N200 N34 EURO ";"},
    {.name = "the start-up set's name", .markFirst = SUBID_STANDARD, .answers = "y", .script = STEPS({"startup", PRESS_OK}),
     .events = SHOWN OK ASKED KEPT(STARTUP_SET) SAVED(STARTUP_SET) CLOSED, .marked = MARKED_STARTUP},
    {.name = "the standard set's name", .markFirst = SUBID_STARTUP, .answers = "y", .script = STEPS({"standard", PRESS_OK}),
     .events = SHOWN OK ASKED KEPT(STANDARD_SET) SAVED(STANDARD_SET) CLOSED, .marked = MARKED_STANDARD},
    {.name = "an existing set, replaced", .existing = "mine.shortcut", .markFirst = SUBID_STANDARD, .answers = "y",
     .script = STEPS({"mine", PRESS_OK}), .events = SHOWN OK ASKED KEPT(SET("mine.shortcut")) SAVED(SET("mine.shortcut")) CLOSED,
     .marked = "2000:mine;", .set = "table", .previous = "existing"},
    /* Nothing is written over without its previous version kept; the
       dialog reports the failure as a failed save. */
    {.name = "an existing set, the keep fails", .existing = "mine.shortcut", .markFirst = SUBID_STANDARD,
     .answers = "y", .copyFails = 1, .script = STEPS({"mine", PRESS_OK}),
     .events = SHOWN OK ASKED KEPT(SET("mine.shortcut")) SHOWN_ERROR CLOSED, .marked = "",
     .set = "existing", .previous = "(none)"},
    {.name = "an existing set, kept twice, then cancelled", .existing = "mine.shortcut", .markFirst = SUBID_STANDARD,
     .answers = "nn", .script = STEPS({"mine", PRESS_OK}, {NULL, PRESS_OK}, {NULL, PRESS_CANCEL}),
     .events = SHOWN OK ASKED OK ASKED CANCEL CLOSED, .marked = MARKED_STANDARD},
    {.name = "an existing set, kept, then another name", .existing = "mine.shortcut", .markFirst = SUBID_STANDARD,
     .answers = "n", .script = STEPS({"mine", PRESS_OK}, {"fresh", PRESS_OK}),
     .events = SHOWN OK ASKED OK SAVED(SET("fresh.shortcut")) CLOSED, .marked = "2001:fresh;"},
    {.name = "an empty name, then a good one", .markFirst = SUBID_STANDARD, .script = STEPS({"", PRESS_OK}, {"good", PRESS_OK}),
     .events = SHOWN OK OK SAVED(SET("good.shortcut")) CLOSED, .marked = "2000:good;"},
    /* The dialog reports the failure itself; nothing is current afterwards. */
    {.name = "the save fails", .markFirst = SUBID_STANDARD, .savesFail = 1, .script = STEPS({"mine", PRESS_OK}),
     .events = SHOWN OK SAVED(SET("mine.shortcut")) SHOWN_ERROR CLOSED, .marked = ""},
    /* A command that is neither OK nor Cancel, as a host may send for the
       name field itself, saves nothing and leaves the dialog open. */
    {.name = "another command, then cancelled", .markFirst = SUBID_STANDARD,
     .script = STEPS({"mine", EDIT_SET_NAME}, {NULL, PRESS_CANCEL}), .events = SHOWN "press " STRING_OF(EDIT_SET_NAME) ";" CANCEL CLOSED,
     .marked = MARKED_STANDARD},
    {.name = "cancelled", .markFirst = SUBID_STANDARD, .script = STEPS({"mine", PRESS_CANCEL}), .events = SHOWN CANCEL CLOSED,
     .marked = MARKED_STANDARD},
    {.name = "the window closed", .markFirst = SUBID_STANDARD, .script = STEPS({"mine", CLOSE_WINDOW}),
     .events = SHOWN "close window;" CLOSED, .marked = MARKED_STANDARD},
    {.name = "no layout", .markFirst = SUBID_STANDARD, .layoutFails = 1, .script = STEPS({"mine", PRESS_OK}),
     .events = "dialog;modal -1 -1 0 0;layout 10011 0;not shown;", .marked = MARKED_STANDARD},
    {.name = "no memory for the dialog", .markFirst = SUBID_STANDARD, .dialogsFail = 1, .script = STEPS({"mine", PRESS_OK}),
     .events = "dialog;", .marked = MARKED_STANDARD},
};

void SaveAsDialog(void) {
  if (StartWithCommand()) {
    for (size_t i = 0; i < sizeof saveAsCases / sizeof saveAsCases[0]; ++i) {
      const SaveAsCase *c = &saveAsCases[i];
      RemoveSavedSets();
      if (c->existing != NULL) {
        char path[512];
        snprintf(path, sizeof path, SETS_FOLDER "/%s", c->existing);
        AddFileHolding(path, "existing");
        snprintf(path, sizeof path, SETS_FOLDER "/%s.previous", c->existing);
        RemoveEntry(path);
      }
      Check(Run(c->markFirst), "%d answers TRUE", (int)c->markFirst);
      snprintf(shortcutTableHolds, sizeof shortcutTableHolds, "table");
      savesFail = c->savesFail;
      layoutFails = c->layoutFails;
      dialogsFail = c->dialogsFail;
      copyFailsAt = c->copyFails;
      answers = c->answers;
      dialogScript = c->script;
      ClearEvents();
      Check(Run(SUBID_SAVE_AS), "1000 answers TRUE: %s", c->name);
      savesFail = 0;
      layoutFails = 0;
      dialogsFail = 0;
      copyFailsAt = 0;
      CheckText(events, c->events, "the dialog's run", c->name);
      if (c->set != NULL) {
        char path[512];
        snprintf(path, sizeof path, SETS_FOLDER "/%s", c->existing);
        CheckText(Content(path), c->set, "the set after save-as", c->name);
        snprintf(path, sizeof path, SETS_FOLDER "/%s.previous", c->existing);
        CheckText(Content(path), c->previous, "its previous version after save-as", c->name);
      }
      CheckText(Marked(), c->marked, "the mark after save-as", c->name);
    }
  }
  EndAndCheckBalance();
}

/* Each is refused by OK: the dialog stays open, nothing is saved or shown,
   and Cancel then leaves everything as it was. After the names no system
   keeps as a visible, plain file (a dot-file, characters Windows refuses,
   Windows devices, too long a file name), the last group tries to reach
   other folders; no save may ever land outside the sets folder. */
static const char *const refusedNames[] = {
    "", ".hidden", "a:b", "rig:v2", "a?b", "a*b", "a|b", "a\tb", "CON", "nul.txt", "Com1",
    /* File names of 247 bytes: with the suffix added, the name itself, and
       with a three-byte letter across the limit. */
    LONGEST "n", LONGEST "n.shortcut", N200 N34 "n" EURO,
    ".", "..", "a/b", "a\\b", "/", "\\", "C:", "C:x", "z:x", "z:\\x",
    "../x", "..\\x", "x/..", "/abs", "a/../../b", "..\\..\\prefs\\shortcuttable", "\\\\server\\share\\x",
    USER_FOLDER "/prefs/shortcuttable", "../prefs/shortcuttable",
};

void SaveAsRefusedNames(void) {
  if (StartWithCommand()) {
    Check(Run(SUBID_STANDARD), "1004 answers TRUE");
    for (size_t i = 0; i < sizeof refusedNames / sizeof refusedNames[0]; ++i) {
      const DialogStep script[] = {{refusedNames[i], PRESS_OK}, {NULL, PRESS_CANCEL}, {NULL, 0}};
      char name[300];
      snprintf(name, sizeof name, "\"%s\"", refusedNames[i]);
      dialogScript = script;
      answers = "y";
      ClearEvents();
      Check(Run(SUBID_SAVE_AS), "1000 answers TRUE: %s", name);
      CheckText(events, SHOWN OK CANCEL CLOSED, "the dialog's run with the name", name);
    }
    dialogScript = NULL;
    CheckText(Marked(), MARKED_STANDARD, "the mark after refused names", "");
  }
  EndAndCheckBalance();
}
