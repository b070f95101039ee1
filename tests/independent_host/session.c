/*
 * Loads the library, hands it the host's table and calls its entry and the
 * command's hooks the way a host does.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "tests/independent_host/session.h"

KfMainFunction entry;
const char *libraryFile;

KfMainFunction LoadEntry(const char *file) {
#ifdef _WIN32
  /* LoadLibraryA wants backslashes throughout. */
  char windowsFile[1024];
  /* The path is copied because the caller's text is const and the separators are rewritten in
     place; snprintf cuts it at 1023 bytes and always ends it. */
  snprintf(windowsFile, sizeof windowsFile, "%s", file);
  for (char *c = windowsFile; *c != '\0'; ++c) {
    if (*c == '/') *c = '\\';
  }
  HMODULE module = LoadLibraryA(windowsFile);
  return module != NULL ? (KfMainFunction)(void (*)(void))GetProcAddress(module, "c4d_main") : NULL;
#else
  /* RTLD_NOW resolves every symbol here, so an incomplete library fails as NULL now instead of in
     the middle of a scenario. The handle is not kept, so the library stays loaded until the
     process ends. */
  void *handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == NULL) return NULL;
  /* ISO C has no conversion from an object pointer to a function pointer, so dlsym's result is
     stored through the variable's address. */
  KfMainFunction found;
  *(void **)(&found) = dlsym(handle, "c4d_main");
  return found;
#endif
}

/* The host's table outlives every call of the plug-in. */
static KfHostInterface table;

KfHostInterface MakeTable(int32_t version) {
  const KfHostInterface made = {
      .version = version,
      .size = (uint32_t)sizeof(KfHostInterface),
      .memory = &memoryTable,
      .path = &pathTable,
      .string = &stringTable,
      .container = &containerTable,
      .file = &fileTable,
      .browser = &browserTable,
      .message = &messageTable,
      .resource = &resourceTable,
      .bitmap = &bitmapTable,
      .dialog = &dialogTable,
      .command = &commandTable,
      .shortcut = &shortcutTable,
  };
  return made;
}

int32_t InitWith(KfHostInterface made) {
  /* The plug-in receives the address of this static copy, since the parameter is gone once the
     function returns. */
  table = made;
  KfPath *path = NewPath(libraryFile);
  int32_t answer = entry(KF_ACTION_INIT, &table, NULL, path);
  DestroyPath(path);
  return answer;
}

int32_t Init(int32_t version) { return InitWith(MakeTable(version)); }

/* The id travels in the pointer argument itself. Going through uint32_t keeps a negative id from
   being sign-extended: -1 arrives as 0xFFFFFFFF on 64-bit builds too. */
int32_t Message(int32_t id) { return entry(KF_ACTION_MESSAGE, (void *)(uintptr_t)(uint32_t)id, NULL, NULL); }

int32_t Start(void) {
  Check(Init(KF_INTERFACE_VERSION) == 1, "action 1 with version 11000 answers 1");
  Check(Message(KF_MSG_INIT_RESOURCES) == 1, "message 1 answers 1");
  return entry(KF_ACTION_START, NULL, NULL, NULL);
}

int StartWithCommand(void) {
  AddFile(STANDARD_SET);
  AddFile(STARTUP_SET);
  Check(Start() == 1, "action 2 answers 1");
  Check(commandHooks != NULL, "the command is registered");
  ClearEvents();
  return commandHooks != NULL;
}

void EndAndCheckBalance(void) {
  /* The hooks are called in the library before action 3 ends it, and the counts are read only
     after both have run. Scenarios that registered nothing skip this step. */
  if (commandHooks != NULL) commandHooks->Destroy(commandObject);
  commandHooks = NULL;
  Check(entry(KF_ACTION_END, NULL, NULL, NULL) == 1, "action 3 answers 1");
  Check(liveBlocks == 0, "%ld allocator block(s) not given back", liveBlocks);
  Check(liveValues == 0, "%ld host value(s) not destroyed", liveValues);
}

/* The hooks' context is the host's; the plug-in must not care what it is. */
static int hostContext;

const char *Menu(KfBool *answer) {
  static KfContainer menu;
  memset(&menu, 0, sizeof menu);
  *answer = commandHooks->BuildSubMenu(commandObject, &hostContext, &menu);
  return menu.entries;
}

/* Every call builds the sub-menu anew, which also renews the list that the ids from 2000 upwards
   address. */
const char *Marked(void) {
  static char marked[512];
  KfBool answer;
  const char *entries = Menu(&answer);
  Check(answer, "BuildSubMenu answers TRUE");
  marked[0] = '\0';
  /* Entries are "id:label;"; a marked label ends in the marker. */
  for (const char *start = entries; *start != '\0';) {
    const char *end = strchr(start, ';');
    if (end == NULL) break;
    size_t length = (size_t)(end - start);
    size_t markLength = strlen(MARK);
    /* For "2000:mine&c&" the length is 12 and the marker's is 3, so nine characters, "2000:mine",
       are copied. The length test comes first because an entry such as "0:" is shorter than the
       marker, and the comparison would otherwise begin before it. */
    if (length >= markLength && strncmp(end - markLength, MARK, markLength) == 0) {
      size_t used = strlen(marked);
      snprintf(marked + used, sizeof marked - used, "%.*s;", (int)(length - markLength), start);
    }
    start = end + 1;
  }
  return marked;
}

KfBool Run(int32_t id) { return commandHooks->RunSubCommand(commandObject, &hostContext, id); }

void CheckText(const char *actual, const char *expected, const char *what, const char *detail) {
  /* An empty detail drops the colon as well; it has to be "" and not NULL, because its first
     character is read. */
  Check(strcmp(actual, expected) == 0, "%s%s%s\n  expected: %s\n  was:      %s", what, detail[0] != '\0' ? ": " : "",
        detail, expected, actual);
}
