/* A plug-in that asks the host for more memory than it has. Its sub-menu
   and its sub-commands double a text until the host cannot make it longer,
   then go on as if every call had been served: the menu gets its entry and
   the pick answers TRUE. Run under a memory limit, it lets the tests see
   that keyfold-host reports the call it could not serve and fails the
   step, rather than showing what the plug-in made of an empty answer. */
#include "host/host_interface.h"

#if defined(_WIN32)
#define STARVING_EXPORT __declspec(dllexport)
#else
#define STARVING_EXPORT __attribute__((visibility("default")))
#endif

/* Doublings of a one-byte text: 2^30 bytes, more than the tests' limit
   lets the host have, and still a length the interface can count. */
#define STARVING_DOUBLINGS 30

static const KfHostInterface *host;
static int commandObject;

static void AskForTooMuch(void) {
  KfString *text = host->string->CreateFromText("x");
  if (text == NULL) return;
  for (int i = 0; i < STARVING_DOUBLINGS; ++i) {
    const int32_t before = host->string->Length(text);
    host->string->Insert(text, 0, text);
    if (host->string->Length(text) == before) break;
  }
  host->string->Destroy(text);
}

static KfBool KF_CDECL RunSubCommand(void *object, void *context, int32_t id) {
  (void)object;
  (void)context;
  (void)id;
  AskForTooMuch();
  return 1;
}

static KfBool KF_CDECL BuildSubMenu(void *object, void *context, KfContainer *menu) {
  (void)object;
  (void)context;
  AskForTooMuch();
  KfString *label = host->string->CreateFromText("Entry");
  if (label == NULL) return 0;
  const KfBool stored = host->container->SetString(menu, 1, label);
  host->string->Destroy(label);
  return stored;
}

static void KF_CDECL Destroy(void *object) { (void)object; }

static const KfCommandHooks hooks = {RunSubCommand, BuildSubMenu, Destroy};

static int32_t Start(void) {
  KfString *name = host->string->CreateFromText("Starving");
  KfString *help = host->string->CreateFromText("");
  const KfBool registered = name != NULL && help != NULL &&
                            host->command->Register(1000001, name, 0, NULL, help, &commandObject, &hooks);
  host->string->Destroy(name);
  host->string->Destroy(help);
  return registered ? 1 : 0;
}

STARVING_EXPORT int32_t KF_CDECL c4d_main(int32_t action, void *p1, void *p2, void *p3) {
  (void)p2;
  (void)p3;
  switch (action) {
    case KF_ACTION_INIT:
      host = (const KfHostInterface *)p1;
      return 1;
    case KF_ACTION_START:
      return Start();
    case KF_ACTION_END:
      return 1;
    case KF_ACTION_QUERY:
      return 3;
    case KF_ACTION_MESSAGE:
      return 1;
    default:
      return -1;
  }
}
