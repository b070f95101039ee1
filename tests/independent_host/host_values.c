/*
 * The host's bookkeeping and its plain values: the allocator, paths, texts
 * and the sub-menu container. Every value the plug-in creates is counted, so
 * that a scenario can tell at the end whether each came back exactly once.
 * Paths use '/' alone; a '\' is an ordinary character to this host, which
 * is what lets a scenario see whether the plug-in passes one on.
 */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/independent_host/host.h"

/* Goes up in Alloc and down in Free, so a balanced run ends at 0. */
long liveBlocks;
/* Shared with the resources, bitmaps and dialogs, which count themselves here too. */
long liveValues;
int failures;

/* A failed check is printed and counted, and the run goes on, so one scenario can report several
   failures. */
void Check(int condition, const char *what, ...) {
  if (condition) return;
  va_list args;
  va_start(args, what);
  fprintf(stderr, "FAILED: ");
  vfprintf(stderr, what, args);
  fprintf(stderr, "\n");
  va_end(args);
  ++failures;
}

/* One growing string, compared as a whole with what a scenario expects. Static storage starts
   zeroed, so the log begins empty. */
char events[4096];
static int eventsOverflowed;

/* Appends at the current terminator: after "dialog;" the next text starts at offset 7. */
void Event(const char *format, ...) {
  size_t used = strlen(events);
  va_list args;
  va_start(args, format);
  int written = vsnprintf(events + used, sizeof events - used, format, args);
  va_end(args);
  /* A cut log would compare unequal for the wrong reason; say so instead. */
  if (written < 0 || (size_t)written >= sizeof events - used) {
    /* Reported once per run; ClearEvents does not reset the flag. */
    if (!eventsOverflowed) Check(0, "the event log overflowed");
    eventsOverflowed = 1;
  }
}

/* Event finds the end with strlen, so ending the string at its first byte is enough. */
void ClearEvents(void) { events[0] = '\0'; }

static char *Duplicate(const char *text) {
  size_t size = strlen(text) + 1;
  char *copy = (char *)malloc(size);
  if (copy != NULL) memcpy(copy, text, size);
  return copy;
}

/* If the copy cannot be made, the slot keeps its old text, so it never becomes NULL here. */
void SetText(char **slot, const char *text) {
  char *copy = Duplicate(text);
  if (copy == NULL) return;
  /* Freed only after copying, because the new text may lie inside the old one, as when
     PathFilePart gets the same path for input and output. */
  free(*slot);
  *slot = copy;
}

/* ---- memory ------------------------------------------------------------------ */

static void *KF_CDECL Alloc(size_t size) {
  /* malloc(0) may return NULL, which would look like a failure; asking for one byte avoids that. */
  void *block = malloc(size == 0 ? 1 : size);
  if (block != NULL) ++liveBlocks;
  return block;
}

static void KF_CDECL Free(void *block) {
  /* NULL was never counted by Alloc, so it must not lower the count. */
  if (block == NULL) return;
  --liveBlocks;
  free(block);
}

const KfMemoryTable memoryTable = {
    .Alloc = Alloc,
    .Free = Free,
};

/* ---- paths and texts: one text each -------------------------------------------- */

KfPath *NewPath(const char *text) {
  /* A path is counted only once both allocations have succeeded; a failure of the second undoes
     the first. */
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

void DestroyPath(KfPath *path) {
  if (path == NULL) return;
  --liveValues;
  free(path->text);
  free(path);
}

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

/* Returns a pointer into the given text, not a copy. "/user/a.res" gives "a.res", a text without
   '/' gives itself, and one ending in '/' gives an empty text. */
const char *LastComponent(const char *text) {
  const char *slash = strrchr(text, '/');
  return slash != NULL ? slash + 1 : text;
}

/* The dot of the last component's suffix, or NULL. */
static const char *SuffixDot(const char *text) {
  /* Looking only at the last component keeps the dot in "/a.b/c" from counting. A leading dot, as
     in ".prefs", belongs to the name. */
  const char *component = LastComponent(text);
  const char *dot = strrchr(component, '.');
  return dot != NULL && dot != component ? dot : NULL;
}

static KfPath *KF_CDECL PathCreate(void) { return NewPath(""); }
static KfPath *KF_CDECL PathFromText(const char *text) { return NewPath(text); }
static KfPath *KF_CDECL PathFromString(const KfString *text) { return NewPath(text->text); }
static KfPath *KF_CDECL PathCopy(const KfPath *path) { return NewPath(path->text); }
static void KF_CDECL PathDestroy(KfPath *path) { DestroyPath(path); }
static void KF_CDECL PathAssign(KfPath *target, const KfPath *source) { SetText(&target->text, source->text); }
/* No separator is put after an empty path: "" joined with "a" is "a", while "/user" joined with
   "a" is "/user/a". */
static void KF_CDECL PathJoin(KfPath *path, const KfPath *name) {
  char joined[512];
  snprintf(joined, sizeof joined, "%s%s%s", path->text, path->text[0] != '\0' ? "/" : "", name->text);
  SetText(&path->text, joined);
}
static void KF_CDECL PathClearSuffix(KfPath *path) {
  const char *dot = SuffixDot(path->text);
  /* The dot is a const pointer into the path's own text, so it is turned into an index to write
     there. Cutting in place needs no allocation. */
  if (dot != NULL) path->text[dot - path->text] = '\0';
}
/* The suffix comes without its dot and replaces an existing one: "a.res" with "shortcut" becomes
   "a.shortcut", and so does plain "a". */
static void KF_CDECL PathSetSuffix(KfPath *path, const KfString *suffix) {
  char named[512];
  PathClearSuffix(path);
  snprintf(named, sizeof named, "%s.%s", path->text, suffix->text);
  SetText(&path->text, named);
}
/* The comparison is case-sensitive and leaves the dot out. A name without a suffix matches
   nothing, not even an empty suffix. */
static KfBool KF_CDECL PathHasSuffix(const KfPath *path, const KfString *suffix) {
  const char *dot = SuffixDot(path->text);
  return dot != NULL && strcmp(dot + 1, suffix->text) == 0;
}
static void KF_CDECL PathFilePart(const KfPath *path, KfPath *out) {
  SetText(&out->text, LastComponent(path->text));
}
static void KF_CDECL PathFolderPart(const KfPath *path, KfPath *out) {
  char folder[512];
  /* For "/user/a.res" the last component starts at 6, and dropping the separator leaves 5 bytes,
     "/user". Without any '/' the length is 0 and the folder is empty. */
  size_t length = (size_t)(LastComponent(path->text) - path->text);
  if (length > 0) --length; /* the separator */
  if (length >= sizeof folder) length = sizeof folder - 1;
  memcpy(folder, path->text, length);
  folder[length] = '\0';
  SetText(&out->text, folder);
}
static KfBool KF_CDECL PathEqual(const KfPath *a, const KfPath *b) { return strcmp(a->text, b->text) == 0; }
static KfBool KF_CDECL PathIsEmpty(const KfPath *path) { return path->text[0] == '\0'; }
static void KF_CDECL PathGetText(const KfPath *path, KfString *out) { SetText(&out->text, path->text); }

const KfPathTable pathTable = {
    .Create = PathCreate,
    .CreateFromText = PathFromText,
    .CreateFromString = PathFromString,
    .Copy = PathCopy,
    .Destroy = PathDestroy,
    .Assign = PathAssign,
    .Join = PathJoin,
    .SetSuffix = PathSetSuffix,
    .ClearSuffix = PathClearSuffix,
    .HasSuffix = PathHasSuffix,
    .FilePart = PathFilePart,
    .FolderPart = PathFolderPart,
    .Equal = PathEqual,
    .IsEmpty = PathIsEmpty,
    .GetText = PathGetText,
};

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
/* Counts bytes, not characters; Insert takes its position in the same unit. */
static int32_t KF_CDECL StringLength(const KfString *text) { return (int32_t)strlen(text->text); }
static void KF_CDECL StringInsert(KfString *text, int32_t position, const KfString *insert) {
  char joined[512];
  Check(position >= 0 && (size_t)position <= strlen(text->text), "Insert at %d into a text of %d bytes",
        (int)position, (int)strlen(text->text));
  /* A position outside 0 to the length has been reported above and leaves the text as it was.
     Going on would read outside the string. */
  if (position < 0 || (size_t)position > strlen(text->text)) return;
  /* The precision prints just the first bytes: "x" inserted at 1 into "ab" gives "axb", and at 2
     it gives "abx". */
  snprintf(joined, sizeof joined, "%.*s%s%s", (int)position, text->text, insert->text, text->text + position);
  SetText(&text->text, joined);
}
/* The pointer belongs to the string and ends with the next change to it or its destruction. */
static const char *KF_CDECL StringChars(const KfString *text) { return text->text; }

const KfStringTable stringTable = {
    .Create = StringCreate,
    .CreateFromText = StringFromText,
    .Copy = StringCopy,
    .Destroy = StringDestroy,
    .Assign = StringAssign,
    .Length = StringLength,
    .Insert = StringInsert,
    .Chars = StringChars,
};

/* ---- the sub-menu container ------------------------------------------------------- */

static KfBool KF_CDECL ContainerSetString(KfContainer *container, int32_t id, const KfString *text) {
  /* Entries are appended as "id:text;", so storing the same id twice shows twice, in call order,
     instead of replacing the first. */
  size_t used = strlen(container->entries);
  snprintf(container->entries + used, sizeof container->entries - used, "%d:%s;", (int)id, text->text);
  ++container->stores;
  return 1;
}

const KfContainerTable containerTable = {
    .SetString = ContainerSetString,
};
