/*
 * The contract between the host application and the Keyfold plug-in.
 *
 * Plain C, so that a host built by any compiler can implement it. The host
 * hands the plug-in one KfHostInterface through c4d_main's KF_ACTION_INIT;
 * every service the plug-in uses is reached through the function tables
 * behind it.
 *
 * Rules that hold for every function below unless its comment says otherwise:
 *
 *  - Threads: every function is called on the host's user-interface thread,
 *    the thread on which the host calls c4d_main and the command's hooks. The
 *    host never calls the plug-in from two threads at once, and the plug-in
 *    never calls the host from a thread of its own (it has none).
 *  - Truth values: KfBool, TRUE is any non-zero value, FALSE is 0.
 *  - Handles: KfPath, KfString, KfContainer, KfBrowser, KfBitmap, KfDialog and
 *    KfResources are opaque values that the host allocates and owns the
 *    memory of. A handle returned by a Create* or Copy function belongs to the
 *    caller, who gives it back with the matching Destroy function exactly
 *    once. A handle passed as an argument is borrowed for the call only. No
 *    handle argument may be NULL, except where a comment allows it. A Create*
 *    function answers NULL when the host has no memory; it never aborts.
 *  - Text is UTF-8 and NUL-terminated. A const char* passed in is borrowed for
 *    the call; a const char* returned by the host is owned by the host.
 *  - Output handles ("out") are overwritten in place; on FALSE they hold
 *    whatever the function says, by default the empty value.
 *
 * Layout: the table and every sub-table hold only 32-bit integers and
 * pointers, so the layout is the natural one of each data model: ILP32
 * (32-bit Windows and Linux, 4-byte pointers) and LLP64/LP64 (64-bit Windows
 * and Linux, 8-byte pointers). Every function uses the C calling convention
 * (cdecl on 32-bit x86).
 *
 * Versions: `version` is the first field in every version of the table and is
 * never moved. Later versions only append fields at the end of the interface
 * table and of each sub-table and raise `version`; `size` holds sizeof the
 * table as the host built it, so a newer plug-in can tell which appended
 * fields an older host has. A plug-in never writes to the table.
 */
#ifndef KEYFOLD_HOST_INTERFACE_H
#define KEYFOLD_HOST_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define KF_CDECL __cdecl
#elif defined(__i386__)
#define KF_CDECL __attribute__((cdecl))
#else
#define KF_CDECL
#endif

/* The decoration of the plug-in's one export, c4d_main. */
#if defined(_WIN32)
#define KF_EXPORT __declspec(dllexport)
#else
#define KF_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t KfBool;

/* The interface version this header describes: a host that fills in every
   field below announces it. */
#define KF_INTERFACE_VERSION 11000
/* The lowest interface version the plug-in accepts. */
#define KF_INTERFACE_VERSION_LOWEST 11000

typedef struct KfPath KfPath;           /* a file name or a full path */
typedef struct KfString KfString;       /* a text */
typedef struct KfContainer KfContainer; /* texts keyed by a 32-bit id */
typedef struct KfBrowser KfBrowser;     /* a folder iterator */
typedef struct KfBitmap KfBitmap;       /* an image, used for the command's icon */
typedef struct KfDialog KfDialog;       /* a dialog window */
typedef struct KfResources KfResources; /* a plug-in's loaded string and dialog resources */

/* ---- memory ----------------------------------------------------------- */
typedef struct KfMemoryTable {
  /* Memory for plug-in objects that outlive a call. Answers NULL when none is
     left; never raises. The block is aligned for any C type. */
  void *(KF_CDECL *Alloc)(size_t size);
  /* Gives back a block from Alloc; NULL is ignored. */
  void(KF_CDECL *Free)(void *block);
  /* Fields above: version 11000. */
} KfMemoryTable;

/* ---- paths ------------------------------------------------------------ */
typedef struct KfPathTable {
  KfPath *(KF_CDECL *Create)(void); /* the empty path */
  KfPath *(KF_CDECL *CreateFromText)(const char *text);
  KfPath *(KF_CDECL *CreateFromString)(const KfString *text);
  KfPath *(KF_CDECL *Copy)(const KfPath *path);
  void(KF_CDECL *Destroy)(KfPath *path); /* NULL is ignored */
  void(KF_CDECL *Assign)(KfPath *target, const KfPath *source);
  /* Appends `name` to `path` as a further component, in place, with the
     platform's separator. The host resolves nothing: a `name` that holds
     separators, "." or ".." is appended as it stands, so a caller that must
     stay inside a folder checks the name first (the plug-in does). */
  void(KF_CDECL *Join)(KfPath *path, const KfPath *name);
  /* Sets the suffix (the text after the last dot of the last component; a
     component that starts with its only dot has none), replacing any
     suffix it had. */
  void(KF_CDECL *SetSuffix)(KfPath *path, const KfString *suffix);
  void(KF_CDECL *ClearSuffix)(KfPath *path);
  KfBool(KF_CDECL *HasSuffix)(const KfPath *path, const KfString *suffix);
  /* out = the last component (name and suffix). */
  void(KF_CDECL *FilePart)(const KfPath *path, KfPath *out);
  /* out = the path without its last component. */
  void(KF_CDECL *FolderPart)(const KfPath *path, KfPath *out);
  /* Whether letter case counts is the host's decision. */
  KfBool(KF_CDECL *Equal)(const KfPath *a, const KfPath *b);
  KfBool(KF_CDECL *IsEmpty)(const KfPath *path);
  void(KF_CDECL *GetText)(const KfPath *path, KfString *out);
  /* Fields above: version 11000. */
} KfPathTable;

/* ---- text ------------------------------------------------------------- */
typedef struct KfStringTable {
  KfString *(KF_CDECL *Create)(void); /* the empty text */
  KfString *(KF_CDECL *CreateFromText)(const char *text);
  KfString *(KF_CDECL *Copy)(const KfString *text);
  void(KF_CDECL *Destroy)(KfString *text); /* NULL is ignored */
  void(KF_CDECL *Assign)(KfString *target, const KfString *source);
  int32_t(KF_CDECL *Length)(const KfString *text); /* in bytes */
  /* Inserts `insert` before byte `position` (0 to Length). */
  void(KF_CDECL *Insert)(KfString *text, int32_t position, const KfString *insert);
  /* The bytes of the text, NUL-terminated; valid until the text is next
     changed or destroyed. */
  const char *(KF_CDECL *Chars)(const KfString *text);
  /* Fields above: version 11000. */
} KfStringTable;

/* ---- containers ---------------------------------------------------------
 * A command's sub-menu is described in a container: one text per entry id,
 * shown in the order of first storing. Id KF_MENU_SEPARATOR with the empty
 * text is a separator line; a label that ends in KF_MENU_CHECK_MARK is shown
 * with a check mark and without those characters.
 */
#define KF_MENU_SEPARATOR 0
#define KF_MENU_CHECK_MARK "&c&"

typedef struct KfContainerTable {
  /* Stores a copy of `text` under `id`; the host keeps the order of first
     storing. FALSE when nothing was stored (no memory). */
  KfBool(KF_CDECL *SetString)(KfContainer *container, int32_t id, const KfString *text);
  /* Fields above: version 11000. */
} KfContainerTable;

/* ---- files -------------------------------------------------------------- */
#define KF_FOLDER_USER 8 /* GetFolder: the host's writable user folder */

#define KF_EXISTS_FILE 0   /* FileExists: is there a file at the path? */
#define KF_EXISTS_FOLDER 1 /* FileExists: is there a folder at the path? */

/* CopyFile: the host's usual copy. What each bit of a copy's flags means is
   the host's affair; the plug-in passes these for every copy: the missing
   start-up set, and a set's previous version, kept and restored over files
   that exist. */
#define KF_COPY_DEFAULT 3

#define KF_SELECT_OPEN 0    /* SelectFile's mode: an existing file, to open */
#define KF_SELECT_DEFAULT 0 /* SelectFile's flags: nothing further */

typedef struct KfFileTable {
  KfBool(KF_CDECL *GetFolder)(int32_t selector, KfPath *out);
  /* `kind` KF_EXISTS_FOLDER asks for a folder, KF_EXISTS_FILE for a file; a
     path that exists as the other kind answers FALSE. */
  KfBool(KF_CDECL *FileExists)(const KfPath *path, int32_t kind);
  /* TRUE when `target` holds a complete copy of `source`. `flags` are the
     host's copy options (KF_COPY_DEFAULT). */
  KfBool(KF_CDECL *CopyFile)(const KfPath *source, const KfPath *target, int32_t flags);
  /* Lets the user pick a file; on TRUE `path` holds it, on FALSE (the user
     cancelled) it is left as it was. `mode` KF_SELECT_OPEN asks for an
     existing file to open; `flags` KF_SELECT_DEFAULT asks for nothing
     further. */
  KfBool(KF_CDECL *SelectFile)(KfPath *path, int32_t mode, int32_t flags, const KfString *title);
  /* Fields above: version 11000. */
} KfFileTable;

/* ---- folder iteration ----------------------------------------------------- */
#define KF_BROWSE_ALL 0 /* Init's flags: every entry, hidden ones included */

typedef struct KfBrowserTable {
  KfBrowser *(KF_CDECL *Create)(void);
  void(KF_CDECL *Destroy)(KfBrowser *browser); /* NULL is ignored */
  /* Starts listing `folder` (its entries, not the folder itself, and not
     "." or ".."); FALSE when it cannot be read, after which Next answers
     FALSE. `flags` KF_BROWSE_ALL lists every entry, hidden ones included. */
  KfBool(KF_CDECL *Init)(KfBrowser *browser, const KfPath *folder, int32_t flags);
  /* Steps to the next entry; FALSE when none is left. */
  KfBool(KF_CDECL *Next)(KfBrowser *browser);
  KfBool(KF_CDECL *IsFolder)(const KfBrowser *browser);
  KfBool(KF_CDECL *IsHidden)(const KfBrowser *browser);
  KfBool(KF_CDECL *IsPackage)(const KfBrowser *browser);
  /* out = the entry's bare name (name and suffix); TRUE when out now holds
     it, FALSE when there is no entry to name, with out left as it was. */
  KfBool(KF_CDECL *GetFileName)(const KfBrowser *browser, KfPath *out);
  /* Fields above: version 11000. */
} KfBrowserTable;

/* ---- message boxes -------------------------------------------------------- */
#define KF_DIALOG_QUESTION 36 /* Yes and No buttons, question icon */
#define KF_DIALOG_MESSAGE 48  /* one OK button, exclamation icon */
/* A kind's parts, those of the Windows message box: the buttons in its low
   four bits, the icon in the next four. */
#define KF_DIALOG_BUTTONS_MASK 0xF        /* the bits that choose the buttons */
#define KF_DIALOG_BUTTONS_OK 0            /* one OK button */
#define KF_DIALOG_BUTTONS_YES_NO_CANCEL 3 /* Yes, No and Cancel buttons */
#define KF_DIALOG_BUTTONS_YES_NO 4        /* Yes and No buttons */
#define KF_DIALOG_ICON_MASK 0xF0          /* the bits that choose the icon */
#define KF_DIALOG_ICON_QUESTION 0x20      /* question icon */
#define KF_DIALOG_ICON_EXCLAMATION 0x30   /* exclamation icon */
#define KF_ANSWER_YES 6
#define KF_ANSWER_NO 7
#define KF_ANSWER_OK 1

typedef struct KfMessageTable {
  /* Shows `text` in a box of the given kind and answers the code of the
     button pressed. */
  int32_t(KF_CDECL *Show)(const KfString *text, int32_t kind);
  /* Fields above: version 11000. */
} KfMessageTable;

/* ---- resources ------------------------------------------------------------ */
typedef struct KfResourceTable {
  /* Loads the string and dialog resources of the plug-in in `folder` (the
     folder that holds the library; the host looks in its sub-folder "res").
     NULL when there are none; otherwise the caller owns them and gives them
     back with Free. */
  KfResources *(KF_CDECL *Load)(const KfPath *folder);
  void(KF_CDECL *Free)(KfResources *resources); /* NULL is ignored */
  /* out = the text of string resource `id`; FALSE (out empty) if unknown. */
  KfBool(KF_CDECL *GetString)(const KfResources *resources, int32_t id, KfString *out);
  /* Fields above: version 11000. */
} KfResourceTable;

/* ---- images --------------------------------------------------------------- */
typedef struct KfBitmapTable {
  KfBitmap *(KF_CDECL *Create)(void);
  void(KF_CDECL *Destroy)(KfBitmap *bitmap); /* NULL is ignored */
  /* TRUE when the image in `file` was decoded into `bitmap`. */
  KfBool(KF_CDECL *LoadFile)(KfBitmap *bitmap, const KfPath *file);
  /* Fields above: version 11000. */
} KfBitmapTable;

/* ---- dialogs ---------------------------------------------------------------
 * A plug-in dialog is a host window driven by the plug-in's callbacks. The
 * host calls the callbacks only from inside OpenModal, on the calling thread.
 *
 * The modal run: OpenModal calls CreateLayout (in which the plug-in calls
 * LoadLayout) and, if it answered TRUE, InitValues, then shows the window.
 * Each button press calls Command with the button's command id (only
 * buttons do; the host ignores Command's answer). When the plug-in has
 * called RequestClose during Command, or the user closes the window, the
 * host calls AskClose: TRUE keeps the window open, FALSE closes it. A window
 * whose AskClose keeps refusing stays open until it agrees; a host may give
 * up after many refusals and close it. OpenModal answers TRUE when the
 * window was shown and has closed, FALSE when it could not be shown
 * (CreateLayout answered FALSE, no layout was loaded, or no window).
 *
 * A modal dialog's OK and Cancel buttons carry these command ids.
 */
#define KF_COMMAND_OK 1
#define KF_COMMAND_CANCEL 2

#define KF_LAYOUT_DEFAULT 0      /* LoadLayout's flags: nothing further */
#define KF_WINDOW_CENTRE (-1)    /* OpenModal's x and y: centred */
#define KF_WINDOW_LAYOUT_SIZE 0  /* OpenModal's width and height: as the layout needs */

typedef struct KfDialogCallbacks {
  KfBool(KF_CDECL *CreateLayout)(void *self);
  KfBool(KF_CDECL *InitValues)(void *self);
  KfBool(KF_CDECL *Command)(void *self, int32_t id);
  KfBool(KF_CDECL *AskClose)(void *self);
  /* Fields above: version 11000. */
} KfDialogCallbacks;

typedef struct KfDialogTable {
  /* `callbacks` and `self` are borrowed until Destroy. */
  KfDialog *(KF_CDECL *Create)(const KfDialogCallbacks *callbacks, void *self);
  void(KF_CDECL *Destroy)(KfDialog *dialog); /* NULL is ignored */
  /* Builds the window's layout from dialog resource `id`; `flags`
     KF_LAYOUT_DEFAULT asks for nothing further. */
  KfBool(KF_CDECL *LoadLayout)(KfDialog *dialog, const KfResources *resources, int32_t id,
                               int32_t flags);
  /* x and y KF_WINDOW_CENTRE centre the window; width and height
     KF_WINDOW_LAYOUT_SIZE give it the size its layout needs. */
  KfBool(KF_CDECL *OpenModal)(KfDialog *dialog, int32_t x, int32_t y, int32_t width,
                              int32_t height);
  /* Asks the host to close the window once the current callback returns. */
  void(KF_CDECL *RequestClose)(KfDialog *dialog);
  /* out = the text of the field `id`; FALSE (out empty) when there is none. */
  KfBool(KF_CDECL *GetFieldText)(const KfDialog *dialog, int32_t id, KfString *out);
  /* Fields above: version 11000. */
} KfDialogTable;

/* ---- commands ------------------------------------------------------------- */
/* The hooks of a registered command. `object` is the pointer given to
   Register; the host passes it back unchanged. */
typedef struct KfCommandHooks {
  /* The user picked sub-menu entry `id`. FALSE when it failed; the plug-in
     has already told the user, so the host shows nothing more. */
  KfBool(KF_CDECL *RunSubCommand)(void *object, void *context, int32_t id);
  /* Fill `menu` with the sub-menu's entries, in the order to show them (see
     the containers above). FALSE when there is no sub-menu to show. */
  KfBool(KF_CDECL *BuildSubMenu)(void *object, void *context, KfContainer *menu);
  /* The host shuts the command down: the object destroys itself and gives
     its memory back. Called once, after which the host forgets `object`. */
  void(KF_CDECL *Destroy)(void *object);
  /* Fields above: version 11000. */
} KfCommandHooks;

typedef struct KfCommandTable {
  /* Registers a command. `info` are the host's flags for the command (the
     plug-in passes SHORTCUTS_COMMAND_INFO of command/shortcuts_ids.h); a host
     may treat them as it sees fit. The host copies the texts and the icon. On
     TRUE it owns `object` and calls hooks->Destroy on it at shutdown; on FALSE
     it keeps nothing. `hooks` must stay valid until the library is unloaded. */
  KfBool(KF_CDECL *Register)(int32_t id, const KfString *name, int32_t info,
                             const KfBitmap *icon, const KfString *help, void *object,
                             const KfCommandHooks *hooks);
  /* Fields above: version 11000. */
} KfCommandTable;

/* ---- the shortcut table ----------------------------------------------------- */
#define KF_SHORTCUTS_REPLACE 0 /* LoadSet: the set replaces the host's table */
#define KF_SHORTCUTS_ADD 1     /* LoadSet: the set's bindings are added to it */
#define KF_UPDATE_DEFAULT 0    /* PostUpdate's flags: nothing further */

typedef struct KfShortcutTable {
  /* Replaces (KF_SHORTCUTS_REPLACE) or extends (KF_SHORTCUTS_ADD) the
     host's shortcut table from a set file. FALSE leaves the table as it
     was. */
  KfBool(KF_CDECL *LoadSet)(const KfPath *file, int32_t add);
  /* Writes the host's shortcut table to a set file; FALSE leaves any earlier
     file of that name as it was. */
  KfBool(KF_CDECL *SaveSet)(const KfPath *file);
  /* Tells the host's interface that its state changed; `flags`
     KF_UPDATE_DEFAULT asks for nothing further. */
  KfBool(KF_CDECL *PostUpdate)(int32_t flags);
  /* Fields above: version 11000. */
} KfShortcutTable;

/* ---- the interface table ---------------------------------------------------- */
typedef struct KfHostInterface {
  int32_t version; /* first field in every version; at least KF_INTERFACE_VERSION_LOWEST */
  uint32_t size;   /* sizeof(KfHostInterface) as the host built it */
  const KfMemoryTable *memory;
  const KfPathTable *path;
  const KfStringTable *string;
  const KfContainerTable *container;
  const KfFileTable *file;
  const KfBrowserTable *browser;
  const KfMessageTable *message;
  const KfResourceTable *resource;
  const KfBitmapTable *bitmap;
  const KfDialogTable *dialog;
  const KfCommandTable *command;
  const KfShortcutTable *shortcut;
  /* Fields above: version 11000. */
} KfHostInterface;

/* The `size` of a table that reaches up to `field` and includes it. A
   plug-in refuses a table whose `size` falls short of the last field it
   calls, as it refuses a version below the lowest it accepts. */
#define KF_INTERFACE_SIZE_THROUGH(field) \
  (offsetof(KfHostInterface, field) + sizeof(((const KfHostInterface *)0)->field))

/* The plug-in's one export.
 *
 * KF_ACTION_INIT:    p1 = const KfHostInterface* (valid until the library
 *                    is unloaded), p3 = const KfPath* (the library's file,
 *                    borrowed for the call); answers KF_MAIN_OK, or
 *                    KF_MAIN_REFUSED when the plug-in refuses the host (a
 *                    version below KF_INTERFACE_VERSION_LOWEST, a table too
 *                    short, no file).
 * KF_ACTION_START:   start; answers KF_MAIN_OK or KF_MAIN_FAILED.
 * KF_ACTION_END:     end; answers KF_MAIN_OK.
 * KF_ACTION_QUERY:   answers KF_MAIN_QUERY_ANSWER.
 * KF_ACTION_MESSAGE: p1 = the message id in its low 32 bits, p2 = message
 *                    data; answers KF_MAIN_OK when handled, else
 *                    KF_MAIN_UNHANDLED.
 * any other action answers KF_MAIN_UNHANDLED.
 */
typedef int32_t(KF_CDECL *KfMainFunction)(int32_t action, void *p1, void *p2, void *p3);

#define KF_ACTION_INIT 1
#define KF_ACTION_START 2
#define KF_ACTION_END 3
#define KF_ACTION_QUERY 4
#define KF_ACTION_MESSAGE 6

#define KF_MAIN_OK 1            /* done, accepted, handled */
#define KF_MAIN_FAILED 0        /* KF_ACTION_START: the start failed */
#define KF_MAIN_UNHANDLED (-1)  /* a message not handled, an unknown action */
#define KF_MAIN_REFUSED (-3)    /* KF_ACTION_INIT: the plug-in refuses the host */
#define KF_MAIN_QUERY_ANSWER 3  /* KF_ACTION_QUERY's answer */

#define KF_MSG_INIT_RESOURCES 1
#define KF_MSG_RELOAD_STARTUP_SET 1001

#ifdef __cplusplus
}
#endif

#endif /* KEYFOLD_HOST_INTERFACE_H */
