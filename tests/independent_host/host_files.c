/*
 * The host's user folder, kept in memory, with its folder iterator and the
 * shortcut table's load and save. A file's contents are a short text that
 * names a version: a copy carries it over (and whether the file can be
 * loaded), loading a set file (which
 * succeeds when it exists and is not marked unloadable) makes it the
 * table's, and saving (which creates the file when its folder exists)
 * writes the table's into the file.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/independent_host/host.h"

typedef struct Entry {
  char path[512]; /* room for a file name of 255 bytes in any folder used */
  int kind;
  char content[32];
} Entry;

#define MAX_ENTRIES 64

static Entry entries[MAX_ENTRIES] = {{SETS_FOLDER, ENTRY_FOLDER, ""}, {USER_FOLDER "/prefs", ENTRY_FOLDER, ""}};
static int entryCount = 2;

/* Whether `path` names an entry directly in `folder`. */
static int InFolder(const char *path, const char *folder) {
  size_t length = strlen(folder);
  return strncmp(path, folder, length) == 0 && path[length] == '/' && strchr(path + length + 1, '/') == NULL;
}

static Entry *Find(const char *path) {
  for (int i = 0; i < entryCount; ++i) {
    if (strcmp(entries[i].path, path) == 0) return &entries[i];
  }
  return NULL;
}

void AddEntry(const char *path, int kind) {
  Entry *entry = Find(path);
  if (entry == NULL) {
    Check(entryCount < MAX_ENTRIES && strlen(path) < sizeof entry->path, "room in the user folder for %s", path);
    if (entryCount >= MAX_ENTRIES || strlen(path) >= sizeof entry->path) return;
    entry = &entries[entryCount++];
    snprintf(entry->path, sizeof entry->path, "%s", path);
    entry->content[0] = '\0';
  }
  entry->kind = kind;
}

void AddFile(const char *path) { AddEntry(path, 0); }

void AddFileHolding(const char *path, const char *content) {
  AddFile(path);
  Entry *entry = Find(path);
  if (entry != NULL) snprintf(entry->content, sizeof entry->content, "%s", content);
}

const char *Content(const char *path) {
  const Entry *entry = Find(path);
  return entry != NULL && (entry->kind & ENTRY_FOLDER) == 0 ? entry->content : "(none)";
}

char shortcutTableHolds[32] = "factory";

void RemoveEntry(const char *path) {
  Entry *entry = Find(path);
  if (entry == NULL) return;
  /* Keep the others in their order: the iterator yields them so. */
  memmove(entry, entry + 1, (size_t)(&entries[entryCount] - (entry + 1)) * sizeof *entry);
  --entryCount;
}

void RemoveSavedSets(void) {
  for (int i = entryCount - 1; i >= 0; --i) {
    const char *path = entries[i].path;
    if (InFolder(path, SETS_FOLDER) && strcmp(path, STARTUP_SET) != 0 && strcmp(path, STANDARD_SET) != 0) {
      RemoveEntry(path);
    }
  }
}

int HasFile(const char *path) {
  const Entry *entry = Find(path);
  return entry != NULL && (entry->kind & ENTRY_FOLDER) == 0;
}

static int HasFolder(const char *path) {
  const Entry *entry = Find(path);
  return entry != NULL && (entry->kind & ENTRY_FOLDER) != 0;
}

/* ---- files -------------------------------------------------------------------------- */

int copies;
char copySource[256], copyTarget[256];
int copyFlags;
int copyFailsAt;

static KfBool KF_CDECL FileGetFolder(int32_t selector, KfPath *out) {
  SetText(&out->text, selector == KF_FOLDER_USER ? USER_FOLDER : "");
  return selector == KF_FOLDER_USER;
}
static KfBool KF_CDECL FileExists(const KfPath *path, int32_t isFolder) {
  return isFolder ? HasFolder(path->text) : HasFile(path->text);
}
static KfBool KF_CDECL FileCopy(const KfPath *source, const KfPath *target, int32_t flags) {
  ++copies;
  snprintf(copySource, sizeof copySource, "%s", source->text);
  snprintf(copyTarget, sizeof copyTarget, "%s", target->text);
  copyFlags = flags;
  Event("copy %s %s %d;", source->text, target->text, (int)flags);
  if (copyFailsAt > 0 && --copyFailsAt == 0) return 0;
  if (!HasFile(source->text)) return 0;
  /* The copy is what its source is, loadable or not. */
  const Entry *from = Find(source->text);
  char content[32];
  snprintf(content, sizeof content, "%s", from->content);
  const int kind = from->kind;
  AddFileHolding(target->text, content);
  AddEntry(target->text, kind);
  return 1;
}

const char *chosenFile;

static KfBool KF_CDECL FileSelect(KfPath *path, int32_t mode, int32_t flags, const KfString *title) {
  Event("select %d %d %s [%s];", (int)mode, (int)flags, title->text, path->text);
  if (chosenFile == NULL) return 0;
  SetText(&path->text, chosenFile);
  return 1;
}

const KfFileTable fileTable = {
    .GetFolder = FileGetFolder,
    .FileExists = FileExists,
    .CopyFile = FileCopy,
    .SelectFile = FileSelect,
};

/* ---- folder iteration --------------------------------------------------------------- */

struct KfBrowser {
  char folder[256];
  int next;    /* index in entries of the next candidate */
  int current; /* index in entries of the current entry, -1 before the first */
};

int noIterator;

static KfBrowser *KF_CDECL BrowserCreate(void) {
  if (noIterator) return NULL;
  KfBrowser *browser = (KfBrowser *)calloc(1, sizeof *browser);
  if (browser == NULL) return NULL;
  browser->current = -1;
  browser->next = entryCount; /* nothing to list before Init */
  ++liveValues;
  return browser;
}
static void KF_CDECL BrowserDestroy(KfBrowser *browser) {
  if (browser == NULL) return;
  --liveValues;
  free(browser);
}
static KfBool KF_CDECL BrowserInit(KfBrowser *browser, const KfPath *folder, int32_t flags) {
  Event("list %s %d;", folder->text, (int)flags);
  snprintf(browser->folder, sizeof browser->folder, "%s", folder->text);
  browser->current = -1;
  browser->next = HasFolder(folder->text) ? 0 : entryCount;
  return HasFolder(folder->text);
}
static KfBool KF_CDECL BrowserNext(KfBrowser *browser) {
  while (browser->next < entryCount && !InFolder(entries[browser->next].path, browser->folder)) ++browser->next;
  if (browser->next >= entryCount) {
    browser->current = -1;
    return 0;
  }
  browser->current = browser->next++;
  return 1;
}
static int CurrentKind(const KfBrowser *browser) {
  return browser->current >= 0 ? entries[browser->current].kind : 0;
}
static KfBool KF_CDECL BrowserIsFolder(const KfBrowser *b) { return (CurrentKind(b) & ENTRY_FOLDER) != 0; }
static KfBool KF_CDECL BrowserIsHidden(const KfBrowser *b) { return (CurrentKind(b) & ENTRY_HIDDEN) != 0; }
static KfBool KF_CDECL BrowserIsPackage(const KfBrowser *b) { return (CurrentKind(b) & ENTRY_PACKAGE) != 0; }
static KfBool KF_CDECL BrowserFileName(const KfBrowser *browser, KfPath *out) {
  if (browser->current < 0) return 0;
  SetText(&out->text, LastComponent(entries[browser->current].path));
  return 1;
}

const KfBrowserTable browserTable = {
    .Create = BrowserCreate,
    .Destroy = BrowserDestroy,
    .Init = BrowserInit,
    .Next = BrowserNext,
    .IsFolder = BrowserIsFolder,
    .IsHidden = BrowserIsHidden,
    .IsPackage = BrowserIsPackage,
    .GetFileName = BrowserFileName,
};

/* ---- the shortcut table ---------------------------------------------------------------- */

int savesFail;

/* A save may only replace a file directly in the sets folder: the typed name
   of the save-as dialog must never lead anywhere else. A '\' or a drive
   prefix would be a separator or a root to a Windows host. */
static int InSetsFolder(const char *path) {
  if (!InFolder(path, SETS_FOLDER)) return 0;
  const char *name = path + strlen(SETS_FOLDER "/");
  int drive = ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':';
  return strchr(name, '\\') == NULL && !drive && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

static KfBool KF_CDECL LoadSet(const KfPath *file, int32_t add) {
  Event("load %s %d;", file->text, (int)add);
  const Entry *entry = Find(file->text);
  if (entry == NULL || (entry->kind & (ENTRY_FOLDER | ENTRY_UNLOADABLE)) != 0) return 0;
  snprintf(shortcutTableHolds, sizeof shortcutTableHolds, "%s", entry->content);
  return 1;
}

static KfBool KF_CDECL SaveSet(const KfPath *file) {
  Event("save %s;", file->text);
  Check(InSetsFolder(file->text), "a save targets %s, outside the sets folder", file->text);
  char folder[512];
  snprintf(folder, sizeof folder, "%s", file->text);
  *(char *)LastComponent(folder) = '\0';
  if (folder[0] != '\0') folder[strlen(folder) - 1] = '\0';
  if (savesFail || !HasFolder(folder) || HasFolder(file->text)) return 0;
  AddFileHolding(file->text, shortcutTableHolds);
  return 1;
}

static KfBool KF_CDECL PostUpdate(int32_t flags) {
  Event("post %d;", (int)flags);
  return 1;
}

const KfShortcutTable shortcutTable = {
    .LoadSet = LoadSet,
    .SaveSet = SaveSet,
    .PostUpdate = PostUpdate,
};
