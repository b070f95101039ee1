/*
 * A host written against host/host_interface.h alone, in plain C, with a
 * user folder that lives in memory: it checks the plug-in's entry and life
 * cycle without any of hostkit's code. One scenario per run:
 *
 *   independent_host <scenario> <library file>
 *
 * Exit status 0 when the scenario holds, 1 when it does not, 2 on misuse.
 */
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "host/host_interface.h"

/* ---- bookkeeping ---------------------------------------------------------- */

static long liveBlocks;  /* allocator blocks not given back */
static long liveValues;  /* paths, texts, bitmaps and resources not destroyed */
/* Raised by Check; main turns it into the exit status. */
static int failures;

/* Does not stop the scenario, so later checks still run and EndAndCheckBalance still gets its turn
   after an earlier failure. */
static void Check(int condition, const char *what, ...) {
  if (condition) return;
  va_list args;
  va_start(args, what);
  fprintf(stderr, "FAILED: ");
  vfprintf(stderr, what, args);
  fprintf(stderr, "\n");
  va_end(args);
  ++failures;
}

static char *Duplicate(const char *text) {
  /* One more byte for the terminator, which memcpy then copies along with the text. */
  size_t size = strlen(text) + 1;
  char *copy = (char *)malloc(size);
  if (copy != NULL) memcpy(copy, text, size);
  return copy;
}

/* ---- the user folder, in memory ------------------------------------------- */

#define USER_FOLDER "/user"
/* Neighbouring literals join at compile time, here to "/user/shortcuts/standard.shortcut". These
   macros therefore also work inside longer literals, as in main's expected log. */
#define STANDARD_SET USER_FOLDER "/shortcuts/standard.shortcut"
#define STARTUP_SET USER_FOLDER "/shortcuts/startup.shortcut"
#define HOST_TABLE USER_FOLDER "/prefs/shortcuttable.res"

/* A file here is just a name without content. The table keeps the pointers it is given, so each
   name must last for the whole run; the callers pass string literals. */
static const char *files[8];
static int fileCount;

/* Names must match byte for byte, so a path the plug-in builds with another case or separator
   counts as missing. */
static int HasFile(const char *name) {
  for (int i = 0; i < fileCount; ++i) {
    if (strcmp(files[i], name) == 0) return 1;
  }
  return 0;
}

/* A name already present is not added again, and a ninth name is ignored. The scenarios need three
   at the utmost. */
static void AddFile(const char *name) {
  if (!HasFile(name) && fileCount < 8) files[fileCount++] = name;
}

/* What the plug-in asked of the host's files and shortcut table. */
static int copies;
/* Kept as text because the plug-in may destroy its paths once FileCopy returns. They describe the
   latest copy; the counter tells whether there was more than one. */
static char copySource[256], copyTarget[256];
static int copyFlags;
static char events[512]; /* "load <path> <add>;" and "post <flags>;" in order */

/* ---- memory ----------------------------------------------------------------- */

static void *KF_CDECL Alloc(size_t size) {
  /* A request for 0 bytes still gets a real block, since malloc(0) may return NULL and pass for a
     failure. */
  void *block = malloc(size == 0 ? 1 : size);
  if (block != NULL) ++liveBlocks;
  return block;
}

static void KF_CDECL Free(void *block) {
  /* NULL is ignored before counting, because a failed Alloc was not counted either. */
  if (block == NULL) return;
  --liveBlocks;
  free(block);
}

/* ---- paths and texts: one text each ---------------------------------------------- */

struct KfPath {
  /* Owned by the path. NewPath never hands out a path with a NULL text, and SetText keeps it that
     way, so the functions below read it without testing. */
  char *text;
};
struct KfString {
  /* Follows the same ownership rule as the text of a path. */
  char *text;
};

static void SetText(char **slot, const char *text) {
  char *copy = Duplicate(text);
  if (copy == NULL) return;
  /* The old text goes last: the new one may point into it, and if copying fails the old one has to
     survive. */
  free(*slot);
  *slot = copy;
}

/* The count rises only when both the struct and its text exist, so a half-made path is released
   without touching the balance. */
static KfPath *NewPath(const char *text) {
  KfPath *path = (KfPath *)malloc(sizeof *path);
  if (path == NULL) return NULL;
  path->text = Duplicate(text);
  if (path->text == NULL) {
    free(path);
    return NULL;
  }
  ++liveValues;
  return path;
}

/* Built and counted like a path, so strings and paths share one balance. */
static KfString *NewString(const char *text) {
  KfString *string = (KfString *)malloc(sizeof *string);
  if (string == NULL) return NULL;
  string->text = Duplicate(text);
  if (string->text == NULL) {
    free(string);
    return NULL;
  }
  ++liveValues;
  return string;
}

/* Nothing is allocated; the result points into the argument. "/user/prefs/x.res" gives "x.res",
   and a text ending in '/' gives an empty component. */
static const char *LastComponent(const char *text) {
  const char *slash = strrchr(text, '/');
  return slash != NULL ? slash + 1 : text;
}

/* The dot of the last component's suffix, or NULL. */
static const char *SuffixDot(const char *text) {
  const char *component = LastComponent(text);
  /* The last dot wins, so "a.b.c" has the suffix "c". A dot that opens the component, as in
     ".res", starts a name and not a suffix. */
  const char *dot = strrchr(component, '.');
  return dot != NULL && dot != component ? dot : NULL;
}

static KfPath *KF_CDECL PathCreate(void) { return NewPath(""); }
static KfPath *KF_CDECL PathFromText(const char *text) { return NewPath(text); }
static KfPath *KF_CDECL PathFromString(const KfString *text) { return NewPath(text->text); }
static KfPath *KF_CDECL PathCopy(const KfPath *path) { return NewPath(path->text); }
/* Called by the plug-in through the table and by Init for the path it lends out. */
static void KF_CDECL PathDestroy(KfPath *path) {
  if (path == NULL) return;
  --liveValues;
  free(path->text);
  free(path);
}
static void KF_CDECL PathAssign(KfPath *target, const KfPath *source) { SetText(&target->text, source->text); }
static void KF_CDECL PathJoin(KfPath *path, const KfPath *name) {
  char joined[512];
  /* Built in a separate buffer because the path's own text is one of the sources. An empty path
     gets no leading '/', so the result does not turn into an absolute path. */
  snprintf(joined, sizeof joined, "%s%s%s", path->text, path->text[0] != '\0' ? "/" : "", name->text);
  SetText(&path->text, joined);
}
static void KF_CDECL PathClearSuffix(KfPath *path) {
  const char *dot = SuffixDot(path->text);
  /* Shortens the text in place, so this cannot fail for lack of memory. */
  if (dot != NULL) path->text[dot - path->text] = '\0';
}
static void KF_CDECL PathSetSuffix(KfPath *path, const KfString *suffix) {
  char named[512];
  /* Clearing first makes this a replacement: "startup.res" with "shortcut" becomes
     "startup.shortcut", not "startup.res.shortcut". */
  PathClearSuffix(path);
  snprintf(named, sizeof named, "%s.%s", path->text, suffix->text);
  SetText(&path->text, named);
}
static KfBool KF_CDECL PathHasSuffix(const KfPath *path, const KfString *suffix) {
  const char *dot = SuffixDot(path->text);
  /* The suffix is compared without its dot and with case. */
  return dot != NULL && strcmp(dot + 1, suffix->text) == 0;
}
static void KF_CDECL PathFilePart(const KfPath *path, KfPath *out) {
  SetText(&out->text, LastComponent(path->text));
}
static void KF_CDECL PathFolderPart(const KfPath *path, KfPath *out) {
  char folder[512];
  /* The offset of the last component is the length of the folder with its separator: 6 for
     "/user/x", so 5 bytes remain. A bare name gives 0 and an empty folder. */
  size_t length = (size_t)(LastComponent(path->text) - path->text);
  if (length > 0) --length; /* the separator */
  if (length >= sizeof folder) length = sizeof folder - 1;
  memcpy(folder, path->text, length);
  /* memcpy brings no terminator along, so it is added here; the limit above leaves room for it. */
  folder[length] = '\0';
  SetText(&out->text, folder);
}
/* Compares the texts as they stand, without normalising: "/user" and "/user/" differ. */
static KfBool KF_CDECL PathEqual(const KfPath *a, const KfPath *b) { return strcmp(a->text, b->text) == 0; }
static KfBool KF_CDECL PathIsEmpty(const KfPath *path) { return path->text[0] == '\0'; }
static void KF_CDECL PathGetText(const KfPath *path, KfString *out) { SetText(&out->text, path->text); }

static KfString *KF_CDECL StringCreate(void) { return NewString(""); }
static KfString *KF_CDECL StringFromText(const char *text) { return NewString(text); }
static KfString *KF_CDECL StringCopy(const KfString *text) { return NewString(text->text); }
static void KF_CDECL StringDestroy(KfString *text) {
  if (text == NULL) return;
  --liveValues;
  free(text->text);
  free(text);
}
static void KF_CDECL StringAssign(KfString *target, const KfString *source) { SetText(&target->text, source->text); }
static int32_t KF_CDECL StringLength(const KfString *text) { return (int32_t)strlen(text->text); }
/* The position counts bytes and must lie between 0 and the text's length, as it is used unchecked.
   At the length itself, the insertion is appended. */
static void KF_CDECL StringInsert(KfString *text, int32_t position, const KfString *insert) {
  char joined[512];
  snprintf(joined, sizeof joined, "%.*s%s%s", (int)position, text->text, insert->text, text->text + position);
  SetText(&text->text, joined);
}
/* Lends the string's own text, which stays valid until the string is changed or destroyed. */
static const char *KF_CDECL StringChars(const KfString *text) { return text->text; }

/* Entries are accepted and dropped, as this host has no menu to show them in. */
static KfBool KF_CDECL ContainerSetString(KfContainer *c, int32_t id, const KfString *t) {
  (void)c, (void)id, (void)t;
  return 1;
}

/* ---- files -------------------------------------------------------------------------- */

static KfBool KF_CDECL FileGetFolder(int32_t selector, KfPath *out) {
  /* Any other selector gets an empty path and 0, so an earlier text in the output is not taken for
     a folder. */
  SetText(&out->text, selector == KF_FOLDER_USER ? USER_FOLDER : "");
  return selector == KF_FOLDER_USER;
}
static KfBool KF_CDECL FileExists(const KfPath *path, int32_t isFolder) {
  /* The shortcuts folder is the one folder that exists; even "/user" is denied. Asked about as a
     file, that same path is looked up in the file table and not found. */
  return isFolder ? strcmp(path->text, USER_FOLDER "/shortcuts") == 0 : HasFile(path->text);
}
static KfBool KF_CDECL FileCopy(const KfPath *source, const KfPath *target, int32_t flags) {
  /* Recorded before the source is looked up, so a copy that fails is seen by the scenarios too. */
  ++copies;
  snprintf(copySource, sizeof copySource, "%s", source->text);
  snprintf(copyTarget, sizeof copyTarget, "%s", target->text);
  copyFlags = flags;
  if (!HasFile(source->text)) return 0;
  /* Only the start-up set becomes a new file; a copy to elsewhere also answers 1 but adds nothing.
     The literal is passed instead of the target's text because the table keeps the pointer, and
     the plug-in may free its path. */
  if (strcmp(target->text, STARTUP_SET) == 0) AddFile(STARTUP_SET);
  return 1;
}
/* No file is ever chosen, and the path is left as it was. */
static KfBool KF_CDECL FileSelect(KfPath *p, int32_t m, int32_t f, const KfString *t) {
  (void)p, (void)m, (void)f, (void)t;
  return 0;
}

/* No folder iterator, message box, dialog or saved set: this host never
   shows the sub-menu. */
static KfBrowser *KF_CDECL BrowserCreate(void) { return NULL; }
static void KF_CDECL BrowserDestroy(KfBrowser *b) { (void)b; }
static KfBool KF_CDECL BrowserInit(KfBrowser *b, const KfPath *p, int32_t f) { (void)b, (void)p, (void)f; return 0; }
static KfBool KF_CDECL BrowserStep(KfBrowser *b) { (void)b; return 0; }
/* Stands in three slots of the browser table, since those questions share one signature and here
   one answer. */
static KfBool KF_CDECL BrowserAsk(const KfBrowser *b) { (void)b; return 0; }
static KfBool KF_CDECL BrowserName(const KfBrowser *b, KfPath *out) { (void)b, (void)out; return 0; }
static int32_t KF_CDECL Show(const KfString *text, int32_t kind) {
  (void)text;
  /* A question is answered no, so nothing that needs the user's consent goes ahead. */
  return kind == KF_DIALOG_QUESTION ? KF_ANSWER_NO : KF_ANSWER_OK;
}
/* Without a dialog to work on, the functions that follow are there to fill the table's slots. */
static KfDialog *KF_CDECL DialogCreate(const KfDialogCallbacks *c, void *s) { (void)c, (void)s; return NULL; }
static void KF_CDECL DialogDestroy(KfDialog *d) { (void)d; }
static KfBool KF_CDECL DialogLayout(KfDialog *d, const KfResources *r, int32_t i, int32_t f) {
  (void)d, (void)r, (void)i, (void)f;
  return 0;
}
static KfBool KF_CDECL DialogOpen(KfDialog *d, int32_t x, int32_t y, int32_t w, int32_t h) {
  (void)d, (void)x, (void)y, (void)w, (void)h;
  return 0;
}
static void KF_CDECL DialogClose(KfDialog *d) { (void)d; }
static KfBool KF_CDECL DialogField(const KfDialog *d, int32_t i, KfString *out) {
  (void)d, (void)i;
  /* Emptied even though the answer is 0, so the caller does not read an old text as input. */
  SetText(&out->text, "");
  return 0;
}

/* ---- resources and the icon: the command's name is all there is ----------------- */

struct KfResources {
  int unused;
};
struct KfBitmap {
  int loaded;
};

static KfResources *KF_CDECL ResourcesLoad(const KfPath *folder) {
  (void)folder;
  KfResources *resources = (KfResources *)malloc(sizeof *resources);
  /* Counted along with paths and strings, so resources that are loaded and not freed upset the
     final balance. */
  if (resources != NULL) ++liveValues;
  return resources;
}
static void KF_CDECL ResourcesFree(KfResources *resources) {
  if (resources == NULL) return;
  --liveValues;
  free(resources);
}
static KfBool KF_CDECL ResourcesString(const KfResources *r, int32_t id, KfString *out) {
  (void)r;
  /* The one known text; any other id gives an empty string and 0. */
  SetText(&out->text, id == 10000 ? "Shortcuts" : "");
  return id == 10000;
}
static KfBitmap *KF_CDECL BitmapCreate(void) {
  /* Zeroed memory means the bitmap starts out as not loaded. */
  KfBitmap *bitmap = (KfBitmap *)calloc(1, sizeof *bitmap);
  if (bitmap != NULL) ++liveValues;
  return bitmap;
}
static void KF_CDECL BitmapDestroy(KfBitmap *bitmap) {
  if (bitmap == NULL) return;
  --liveValues;
  free(bitmap);
}
static KfBool KF_CDECL BitmapLoad(KfBitmap *bitmap, const KfPath *file) {
  (void)file;
  /* Nothing is read from disk, so the icon file need not exist for registration to go ahead. */
  bitmap->loaded = 1;
  return 1;
}

/* ---- the command and the shortcut table ---------------------------------------------- */

static void *commandObject;
static const KfCommandHooks *commandHooks;
/* Counts refused attempts too, so 0 means that the plug-in did not even try. */
static int registrations;

static KfBool KF_CDECL Register(int32_t id, const KfString *name, int32_t info, const KfBitmap *icon,
                                const KfString *help, void *object, const KfCommandHooks *hooks) {
  (void)name, (void)info, (void)icon, (void)help;
  ++registrations;
  /* A refused call leaves both pointers untouched. Non-NULL hooks are thus the sign of an accepted
     command, and EndAndCheckBalance relies on it. */
  if (object == NULL || hooks == NULL || id != 1023347) return 0;
  commandObject = object;
  commandHooks = hooks;
  return 1;
}

static void Event(const char *format, ...) {
  /* Each entry starts at the end of the previous one. The log is never cleared during a run, so it
     holds everything since the program began. */
  size_t used = strlen(events);
  va_list args;
  va_start(args, format);
  vsnprintf(events + used, sizeof events - used, format, args);
  va_end(args);
}

static KfBool KF_CDECL LoadSet(const KfPath *file, int32_t add) {
  /* Logged before the lookup, so a request for a missing set is visible as well. The wording must
     match the log that main expects. */
  Event("load %s %d;", file->text, (int)add);
  return HasFile(file->text);
}
static KfBool KF_CDECL SaveSet(const KfPath *file) {
  (void)file;
  /* This host keeps no file contents, so every save is refused. */
  return 0;
}
static KfBool KF_CDECL PostUpdate(int32_t flags) {
  /* Each call adds its own entry, which is how a scenario tells one update from two. */
  Event("post %d;", (int)flags);
  return 1;
}

/* ---- the table ------------------------------------------------------------------------- */

static const KfMemoryTable memoryTable = {Alloc, Free};
/* Filled by position, so the order must follow the struct in the host interface. Some neighbours,
   such as PathFilePart and PathFolderPart, have the same type, and the compiler would accept them
   swapped. */
static const KfPathTable pathTable = {PathCreate,     PathFromText,   PathFromString, PathCopy,
                                      PathDestroy,    PathAssign,     PathJoin,       PathSetSuffix,
                                      PathClearSuffix, PathHasSuffix, PathFilePart,   PathFolderPart,
                                      PathEqual,      PathIsEmpty,    PathGetText};
static const KfStringTable stringTable = {StringCreate, StringFromText, StringCopy,   StringDestroy,
                                          StringAssign, StringLength,   StringInsert, StringChars};
static const KfContainerTable containerTable = {ContainerSetString};
static const KfFileTable fileTable = {FileGetFolder, FileExists, FileCopy, FileSelect};
static const KfBrowserTable browserTable = {BrowserCreate, BrowserDestroy, BrowserInit, BrowserStep,
                                            BrowserAsk,    BrowserAsk,     BrowserAsk,  BrowserName};
static const KfMessageTable messageTable = {Show};
static const KfResourceTable resourceTable = {ResourcesLoad, ResourcesFree, ResourcesString};
static const KfBitmapTable bitmapTable = {BitmapCreate, BitmapDestroy, BitmapLoad};
static const KfDialogTable dialogTable = {DialogCreate, DialogDestroy, DialogLayout,
                                          DialogOpen,   DialogClose,   DialogField};
static const KfCommandTable commandTable = {Register};
static const KfShortcutTable shortcutTable = {LoadSet, SaveSet, PostUpdate};

/* Returned by value, while the tables it points to are static and stay valid. The version is a
   parameter so that a scenario can offer one the plug-in must refuse. */
static KfHostInterface MakeTable(int32_t version) {
  KfHostInterface table;
  table.version = version;
  /* The size as compiled here, taken from the struct itself so that it follows any change to the
     interface. */
  table.size = (uint32_t)sizeof table;
  table.memory = &memoryTable;
  table.path = &pathTable;
  table.string = &stringTable;
  table.container = &containerTable;
  table.file = &fileTable;
  table.browser = &browserTable;
  table.message = &messageTable;
  table.resource = &resourceTable;
  table.bitmap = &bitmapTable;
  table.dialog = &dialogTable;
  table.command = &commandTable;
  table.shortcut = &shortcutTable;
  return table;
}

/* ---- the library ------------------------------------------------------------------------ */

static KfMainFunction LoadEntry(const char *file) {
#ifdef _WIN32
  /* LoadLibraryA wants backslashes throughout. */
  char windowsFile[1024];
  snprintf(windowsFile, sizeof windowsFile, "%s", file);
  /* Changes the local copy; the caller's text is still needed for its error message. */
  for (char *c = windowsFile; *c != '\0'; ++c) {
    if (*c == '/') *c = '\\';
  }
  HMODULE module = LoadLibraryA(windowsFile);
  /* The detour through a plain function type converts the generic pointer to the entry's type. A
     library without the entry point gives NULL, as a failed load does. */
  return module != NULL ? (KfMainFunction)(void (*)(void))GetProcAddress(module, "c4d_main") : NULL;
#else
  /* RTLD_NOW resolves every symbol at once, so a missing one fails here and not in the middle of a
     scenario. RTLD_LOCAL keeps the library's symbols from serving others loaded later. */
  void *handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == NULL) return NULL;
  /* ISO C defines no conversion from an object pointer to a function pointer, so the address is
     written into the variable through a void pointer, as is usual with dlsym. */
  KfMainFunction entry;
  *(void **)(&entry) = dlsym(handle, "c4d_main");
  return entry;
#endif
}

/* The host's table outlives every call of the plug-in. */
static KfHostInterface table;

static int32_t Init(KfMainFunction entry, int32_t version, const char *file) {
  /* Filled before the call, since the plug-in gets the address of this static table and may use it
     until it is ended. */
  table = MakeTable(version);
  KfPath *path = NewPath(file);
  int32_t answer = entry(KF_ACTION_INIT, &table, NULL, path);
  /* The path is lent for the length of the call. The plug-in has to copy whatever it wants to
     keep, and destroying it here keeps it out of the final balance. */
  PathDestroy(path);
  return answer;
}

static int32_t Message(KfMainFunction entry, int32_t id) {
  /* The number itself travels in the pointer argument; message 1 arrives as the pointer value 1.
     Going through uint32_t keeps a negative id from being sign-extended to 64 bits. */
  return entry(KF_ACTION_MESSAGE, (void *)(uintptr_t)(uint32_t)id, NULL, NULL);
}

/* Destroys the registered command, ends the plug-in and checks that every
   block and value came back. */
static void EndAndCheckBalance(KfMainFunction entry) {
  /* The command goes first, while the plug-in is still running, because its Destroy hook is
     plug-in code. Without an accepted registration there is nothing to destroy. */
  if (commandHooks != NULL) commandHooks->Destroy(commandObject);
  /* Forgotten at once, so a second call could not destroy the same object again. */
  commandHooks = NULL;
  Check(entry(KF_ACTION_END, NULL, NULL, NULL) == 1, "action 3 answers 1");
  /* Checked only after the end action, since until then the plug-in may rightly hold blocks and
     values. */
  Check(liveBlocks == 0, "%ld allocator block(s) not given back", liveBlocks);
  Check(liveValues == 0, "%ld host value(s) not destroyed", liveValues);
}

/* Action 1, message 1 and action 2; answers action 2's answer. */
static int32_t Start(KfMainFunction entry, const char *file) {
  /* The interface has to be handed over first, then the resources message, then the start. A
     failed step is recorded and the next one still runs. */
  Check(Init(entry, KF_INTERFACE_VERSION, file) == 1, "action 1 with version 11000 answers 1");
  Check(Message(entry, KF_MSG_INIT_RESOURCES) == 1, "message 1 answers 1");
  /* Left to the caller to judge, because the right answer depends on the files: 0 without the
     standard set, 1 with it. */
  return entry(KF_ACTION_START, NULL, NULL, NULL);
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: independent_host <scenario> <library file>\n");
    return 2;
  }
  const char *scenario = argv[1];
  const char *file = argv[2];
  KfMainFunction entry = LoadEntry(file);
  /* A library that cannot be loaded counts as a failed scenario, not as misuse, hence status 1. */
  if (entry == NULL) {
    fprintf(stderr, "cannot load c4d_main from %s\n", file);
    return 1;
  }

  if (strcmp(scenario, "query-before-start") == 0) {
    /* Asked without Init, so the plug-in has not been given a host table yet and must answer on
       its own. */
    Check(entry(KF_ACTION_QUERY, NULL, NULL, NULL) == 3, "action 4 answers 3 before any start");
  } else if (strcmp(scenario, "old-interface") == 0) {
    /* One below the version that Start offers, so this tests the limit itself. */
    Check(Init(entry, 10999, file) == -3, "version 10999 is refused with -3");
    /* Checked directly, without the end action: a refused plug-in must have given everything back
       by itself. */
    Check(liveBlocks == 0, "a refused start keeps no memory");
  } else if (strcmp(scenario, "no-standard-set") == 0) {
    /* The host table alone is present, which shows that it does not make up for the missing
       standard set. */
    AddFile(HOST_TABLE);
    Check(Start(entry, file) == 0, "without the standard set action 2 answers 0");
    Check(copies == 0, "nothing is copied");
    Check(registrations == 0, "nothing is registered");
    /* The plug-in is ended even though it declined to start, and what it took during the first two
       steps must still come back. */
    EndAndCheckBalance(entry);
  } else if (strcmp(scenario, "startup-from-host-table") == 0) {
    AddFile(STANDARD_SET);
    /* Both possible sources exist, so the check on the copy also proves that the host table is
       preferred. */
    AddFile(HOST_TABLE);
    Check(Start(entry, file) == 1, "action 2 answers 1");
    /* The count comes first: the recorded paths describe the latest copy, so they prove something
       only if there was exactly one. */
    Check(copies == 1 && strcmp(copySource, HOST_TABLE) == 0 && strcmp(copyTarget, STARTUP_SET) == 0 &&
              copyFlags == 3,
          "one copy of the host table to the start-up set with flags 3 (was %d: %s -> %s, %d)", copies,
          copySource, copyTarget, copyFlags);
    Check(commandHooks != NULL, "the command is registered");
    EndAndCheckBalance(entry);
  } else if (strcmp(scenario, "startup-from-standard-set") == 0) {
    /* With no host table, the standard set itself has to serve as the source. */
    AddFile(STANDARD_SET);
    Check(Start(entry, file) == 1, "action 2 answers 1");
    Check(copies == 1 && strcmp(copySource, STANDARD_SET) == 0 && strcmp(copyTarget, STARTUP_SET) == 0 &&
              copyFlags == 3,
          "one copy of the standard set to the start-up set with flags 3 (was %d: %s -> %s, %d)", copies,
          copySource, copyTarget, copyFlags);
    EndAndCheckBalance(entry);
  } else if (strcmp(scenario, "reload-startup-set") == 0) {
    AddFile(STANDARD_SET);
    /* The start-up set is there from the beginning, so the reload finds its file without depending
       on a copy. */
    AddFile(STARTUP_SET);
    Check(Start(entry, file) == 1, "action 2 answers 1");
    /* Has to come before the message, because the log is not cleared and the next check compares
       it from its start. */
    Check(events[0] == '\0', "starting loads no set (%s)", events);
    Check(Message(entry, KF_MSG_RELOAD_STARTUP_SET) == 1, "message 1001 answers 1");
    /* Comparing the whole log also catches a missing, repeated or swapped call, not just a wrong
       path or flag. */
    Check(strcmp(events, "load " STARTUP_SET " 0;post 0;") == 0,
          "message 1001 loads the start-up set with 0, then posts one update (was %s)", events);
    EndAndCheckBalance(entry);
  } else {
    fprintf(stderr, "unknown scenario %s\n", scenario);
    /* Noticed only after the library has loaded, so a bad library together with a bad scenario
       name gives status 1. */
    return 2;
  }
  /* The failures themselves went to stderr; stdout gets a line only when the scenario holds. */
  if (failures == 0) printf("%s: ok\n", scenario);
  return failures == 0 ? 0 : 1;
}
