/*
 * The in-memory host that the scenarios drive the plug-in with: a user
 * folder that lives in memory, a user who answers from a script, and a log
 * of every call that changes something or shows something. Written against
 * host/host_interface.h alone.
 *
 * The log ("events") is the main thing a scenario compares. Each entry ends
 * in ';':
 *   list <folder> <flags>        a folder iterator was started
 *   load <path> <add>            LoadSet
 *   save <path>                  SaveSet
 *   copy <source> <target> <f>   CopyFile
 *   post <flags>                 PostUpdate
 *   select <mode> <flags> <title> [<path>]   the file selector opened
 *   ask <text>                   a question box (kind 36)
 *   tell <text>                  a message box (kind 48)
 *   box <kind> <text>            a box of any other kind
 *   dialog                       a dialog was created
 *   modal <x> <y> <w> <h>        OpenModal was called
 *   layout <id> <flags>          LoadLayout with the plug-in's own resources
 *                                (" from other resources" added otherwise)
 *   not shown                    CreateLayout answered FALSE
 *   shown                        the window is up
 *   press <id>                   Command with that id, as a button press sends it
 *   close window                 the user closed the window
 *   closed                       AskClose let the window close
 *   left open                    the script ran out with the window still open
 */
#ifndef INDEPENDENT_HOST_HOST_H
#define INDEPENDENT_HOST_HOST_H

#include <stdint.h>

#include "command/shortcuts_ids.h"
#include "host/host_interface.h"
#include "res/resource_ids.h"

/* A number as the text of an expected event. */
#define STRING_OF(number) STRING_OF_TEXT(number)
#define STRING_OF_TEXT(number) #number

/* ---- bookkeeping ------------------------------------------------------------ */

extern long liveBlocks; /* allocator blocks not given back */
extern long liveValues; /* host values (paths, texts, iterators, dialogs, ...) not destroyed */
extern int failures;

void Check(int condition, const char *what, ...);

extern char events[4096];
void Event(const char *format, ...);
void ClearEvents(void);

/* ---- values ----------------------------------------------------------------- */

struct KfPath {
  char *text;
};
struct KfString {
  char *text;
};

/* The sub-menu as the plug-in stored it: every store in order, "id:text;"
   each, so that an id stored twice shows as two entries. */
struct KfContainer {
  char entries[2048];
  int stores;
};

KfPath *NewPath(const char *text);
void DestroyPath(KfPath *path);
void SetText(char **slot, const char *text);
const char *LastComponent(const char *text);

extern const KfMemoryTable memoryTable;
extern const KfPathTable pathTable;
extern const KfStringTable stringTable;
extern const KfContainerTable containerTable;

/* ---- the user folder and the shortcut table ---------------------------------- */

#define USER_FOLDER "/user"
#define SETS_FOLDER USER_FOLDER "/shortcuts"
#define STANDARD_SET SETS_FOLDER "/standard.shortcut"
#define STARTUP_SET SETS_FOLDER "/startup.shortcut"
#define HOST_TABLE USER_FOLDER "/prefs/shortcuttable.res"
#define SET(name) SETS_FOLDER "/" name

/* Kinds of entries; a plain file is 0. */
enum {
  ENTRY_FOLDER = 1,
  ENTRY_HIDDEN = 2,
  ENTRY_PACKAGE = 4,
  ENTRY_UNLOADABLE = 8 /* a file whose contents the host cannot load */
};

/* Entries are listed in the order they were added. The user folder starts
   with the folders "shortcuts" and "prefs". */
void AddEntry(const char *path, int kind);
void AddFile(const char *path);
/* A file whose contents are `content` (at most 31 bytes). A new entry's
   contents are empty; adding one again keeps them. */
void AddFileHolding(const char *path, const char *content);
/* The contents of the file `path`, "(none)" when there is no such file. */
const char *Content(const char *path);
/* What the shortcut table holds: the contents of the set file last loaded,
   "factory" at first. A save writes it into the file. */
extern char shortcutTableHolds[32];
void RemoveEntry(const char *path);
/* Removes every entry of the sets folder but the start-up and standard set. */
void RemoveSavedSets(void);
int HasFile(const char *path);

extern int noIterator;  /* the folder iterator's Create answers NULL */
extern int savesFail;   /* every SaveSet answers FALSE */
extern int copies;
extern char copySource[256], copyTarget[256];
extern int copyFlags;
extern int copyFailsAt; /* when > 0: counts down at each copy, which fails at 0 */

extern const KfFileTable fileTable;
extern const KfBrowserTable browserTable;
extern const KfShortcutTable shortcutTable;

/* ---- the user, the resources and the command ----------------------------------- */

/* The texts of the plug-in's string resources as this host delivers them. */
#define TEXT_COMMAND_NAME "Shortcuts"
#define TEXT_STARTUP_SET "Start-up set"
#define TEXT_STANDARD_SET "Standard set"
#define TEXT_LOAD_FROM_FILE "Load from file"
#define TEXT_SAVE_AS "Save as"
#define TEXT_STORE_STARTUP "Store as start-up set"
#define TEXT_ASK_OVERWRITE "Replace it?"
#define TEXT_ERROR "It failed."
#define TEXT_ASK_OVERWRITE_STARTUP "Replace the start-up set?"
#define TEXT_SELECT_FILE_TITLE "Choose a set"
#define TEXT_RESTORE_PREVIOUS "Restore previous version"
#define TEXT_ASK_RESTORE_PREVIOUS "Swap the set with its previous version?"
#define TEXT_ASK_LOAD_PREVIOUS "Load the previous version instead?"


#define PRESS_OK 1
#define PRESS_CANCEL 2
#define CLOSE_WINDOW (-1) /* the user closes the window instead of pressing a button */

/* One step of the user in the save-as dialog: `typed` (unless NULL) replaces
   the name field's text, then `press` happens. A step with press 0 ends. */
typedef struct DialogStep {
  const char *typed;
  int32_t press;
} DialogStep;

extern const DialogStep *dialogScript;
extern int layoutFails;       /* LoadLayout answers FALSE */
extern int dialogsFail;       /* the dialog table's Create answers NULL, as with no memory */
extern const char *answers;   /* 'y' or 'n' per question, in order; No once used up */
extern const char *chosenFile; /* what the file selector picks; NULL cancels */

extern void *commandObject;
extern const KfCommandHooks *commandHooks;
extern int registrations;

extern const KfMessageTable messageTable;
extern const KfResourceTable resourceTable;
extern const KfBitmapTable bitmapTable;
extern const KfDialogTable dialogTable;
extern const KfCommandTable commandTable;

#endif
