/*
 * What the user sees and does: message boxes answered from a script, the
 * plug-in's string resources, the command's icon and registration, and
 * modal dialogs run by the header's protocol with typed text and button
 * presses from a script.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/independent_host/host.h"

/* ---- message boxes ------------------------------------------------------------------ */

const char *answers = "";

/* A question uses up one character of `answers`. The other kinds use none and return KF_ANSWER_OK,
   so a message box between two questions leaves the script in step. */
static int32_t KF_CDECL Show(const KfString *text, int32_t kind) {
  if (kind == KF_DIALOG_QUESTION) {
    Event("ask %s;", text->text);
    /* The pointer itself moves, so a scenario assigns `answers` anew before each stretch it
       scripts. With "yn" the first question gets yes and the second no; a third finds the
       terminator, stays on it and gets no as well. */
    char answer = answers != NULL && *answers != '\0' ? *answers++ : 'n';
    return answer == 'y' ? KF_ANSWER_YES : KF_ANSWER_NO;
  }
  if (kind == KF_DIALOG_MESSAGE) {
    Event("tell %s;", text->text);
  } else {
    Event("box %d %s;", (int)kind, text->text);
  }
  return KF_ANSWER_OK;
}

const KfMessageTable messageTable = {
    .Show = Show,
};

/* ---- resources and the icon -------------------------------------------------------------- */

struct KfResources {
  int unused;
};
struct KfBitmap {
  int loaded;
};

/* The one handle the plug-in was given; a layout must come from it. */
static KfResources *loadedResources;

static KfResources *KF_CDECL ResourcesLoad(const KfPath *folder) {
  (void)folder;
  KfResources *resources = (KfResources *)malloc(sizeof *resources);
  if (resources != NULL) ++liveValues;
  /* A second load replaces the handle, and layouts from the earlier one are then logged as coming
     from other resources. A failed malloc leaves NULL here, which DialogLayout does not accept as
     a match. */
  loadedResources = resources;
  return resources;
}
static void KF_CDECL ResourcesFree(KfResources *resources) {
  if (resources == NULL) return;
  --liveValues;
  /* Forgets the freed handle; otherwise a layout requested after Free would still compare equal
     and be logged as the plug-in's own. */
  if (resources == loadedResources) loadedResources = NULL;
  free(resources);
}

static const struct {
  int32_t id;
  const char *text;
} strings[] = {
    {IDS_COMMAND_NAME, TEXT_COMMAND_NAME},  {IDS_STARTUP_SET, TEXT_STARTUP_SET},   {IDS_STANDARD_SET, TEXT_STANDARD_SET},
    {IDS_LOAD_FROM_FILE, TEXT_LOAD_FROM_FILE}, {IDS_SAVE_AS, TEXT_SAVE_AS},       {IDS_STORE_STARTUP, TEXT_STORE_STARTUP},
    {IDS_ASK_OVERWRITE, TEXT_ASK_OVERWRITE},  {IDS_ERROR, TEXT_ERROR},         {IDS_ASK_OVERWRITE_STARTUP, TEXT_ASK_OVERWRITE_STARTUP},
    {IDS_SELECT_FILE_TITLE, TEXT_SELECT_FILE_TITLE}, {IDS_RESTORE_PREVIOUS, TEXT_RESTORE_PREVIOUS},
    {IDS_ASK_RESTORE_PREVIOUS, TEXT_ASK_RESTORE_PREVIOUS}, {IDS_ASK_LOAD_PREVIOUS, TEXT_ASK_LOAD_PREVIOUS},
};

static KfBool KF_CDECL ResourcesString(const KfResources *resources, int32_t id, KfString *out) {
  (void)resources;
  for (size_t i = 0; i < sizeof strings / sizeof strings[0]; ++i) {
    if (strings[i].id == id) {
      SetText(&out->text, strings[i].text);
      return 1;
    }
  }
  /* Overwrites what `out` held, so an unknown id yields an empty text along with FALSE instead of
     a text left from an earlier lookup. */
  SetText(&out->text, "");
  return 0;
}

const KfResourceTable resourceTable = {
    .Load = ResourcesLoad,
    .Free = ResourcesFree,
    .GetString = ResourcesString,
};

static KfBitmap *KF_CDECL BitmapCreate(void) {
  KfBitmap *bitmap = (KfBitmap *)calloc(1, sizeof *bitmap);
  if (bitmap != NULL) ++liveValues;
  return bitmap;
}
static void KF_CDECL BitmapDestroy(KfBitmap *bitmap) {
  if (bitmap == NULL) return;
  --liveValues;
  free(bitmap);
}
/* The path is ignored, so a scenario needs no icon file in its user folder. */
static KfBool KF_CDECL BitmapLoad(KfBitmap *bitmap, const KfPath *file) {
  (void)file;
  bitmap->loaded = 1;
  return 1;
}

const KfBitmapTable bitmapTable = {
    .Create = BitmapCreate,
    .Destroy = BitmapDestroy,
    .LoadFile = BitmapLoad,
};

/* ---- dialogs -------------------------------------------------------------------------------- */

struct KfDialog {
  /* Kept as given, like `self`, and not freed by DialogDestroy: both must stay valid for as long
     as OpenModal may call back. */
  const KfDialogCallbacks *callbacks;
  void *self;
  char field[512]; /* the name field's text as the user left it */
  /* Set by RequestClose and used up by ClosesAfterCallback. The request closes nothing by itself;
     DialogOpen acts on it once the callback has returned. */
  int closeRequested;
  /* 1 while DialogOpen plays the script, so that a nested open or a destroy from inside a callback
     is noticed. */
  int running;
};

const DialogStep *dialogScript;
int layoutFails;
int dialogsFail;

static KfDialog *KF_CDECL DialogCreate(const KfDialogCallbacks *callbacks, void *self) {
  /* Logged ahead of the `dialogsFail` test, so an attempt that gets NULL still appears in the log. */
  Event("dialog;");
  if (dialogsFail) return NULL;
  KfDialog *dialog = (KfDialog *)calloc(1, sizeof *dialog);
  if (dialog == NULL) return NULL;
  dialog->callbacks = callbacks;
  dialog->self = self;
  ++liveValues;
  return dialog;
}
static void KF_CDECL DialogDestroy(KfDialog *dialog) {
  if (dialog == NULL) return;
  Check(!dialog->running, "a dialog is destroyed while its modal run goes on");
  --liveValues;
  free(dialog);
}
static KfBool KF_CDECL DialogLayout(KfDialog *dialog, const KfResources *resources, int32_t id, int32_t flags) {
  (void)dialog;
  if (resources == loadedResources && resources != NULL) {
    Event("layout %d %d;", (int)id, (int)flags);
  } else {
    Event("layout %d %d from other resources;", (int)id, (int)flags);
  }
  return !layoutFails;
}

/* After a callback that asked to close, the host asks whether it may. */
static int ClosesAfterCallback(KfDialog *dialog) {
  if (!dialog->closeRequested) return 0;
  /* Cleared before asking: when AskClose refuses, the request is spent and a later step has to
     make a new one. */
  dialog->closeRequested = 0;
  /* AskClose answers TRUE to keep the window open, hence the negation. */
  return !dialog->callbacks->AskClose(dialog->self);
}

/* Plays the whole modal run before returning: CreateLayout, InitValues, then the script's steps.
   The result tells whether the layout came up, not how the run ended, so a window left open also
   returns TRUE. */
static KfBool KF_CDECL DialogOpen(KfDialog *dialog, int32_t x, int32_t y, int32_t width, int32_t height) {
  Event("modal %d %d %d %d;", (int)x, (int)y, (int)width, (int)height);
  Check(!dialog->running, "OpenModal inside its own modal run");
  /* Leaves before touching any state, because `running` and the pending request still belong to
     the outer run. */
  if (dialog->running) return 0;
  dialog->running = 1;
  dialog->closeRequested = 0;
  KfBool shown = 1;
  if (!dialog->callbacks->CreateLayout(dialog->self)) {
    Event("not shown;");
    shown = 0;
  } else {
    dialog->callbacks->InitValues(dialog->self);
    Event("shown;");
    /* CreateLayout or InitValues may already have asked to close. If AskClose agrees, no step of
       the script is played. */
    int closed = ClosesAfterCallback(dialog);
    const DialogStep *step = dialogScript;
    /* `step` is a local cursor, so opening again replays the script from its start. With {"a", 1},
       {NULL, 2}, {NULL, 0} the user types "a" and presses 1; if the window stays open, 2 is
       pressed with "a" still in the field, and the press of 0 ends the loop. */
    for (; !closed && step != NULL && step->press != 0; ++step) {
      if (step->typed != NULL) {
        /* A name cut short here would be judged as another name. */
        Check(strlen(step->typed) < sizeof dialog->field, "room in the name field for %s", step->typed);
        snprintf(dialog->field, sizeof dialog->field, "%s", step->typed);
      }
      if (step->press == CLOSE_WINDOW) {
        Event("close window;");
        /* Closing the window sends no Command and needs no RequestClose; AskClose alone decides. */
        closed = !dialog->callbacks->AskClose(dialog->self);
      } else {
        Event("press %d;", (int)step->press);
        /* Drops a request left from before this press, such as one made inside AskClose, so that
           only this Command can lead to closing. */
        dialog->closeRequested = 0;
        dialog->callbacks->Command(dialog->self, step->press);
        closed = ClosesAfterCallback(dialog);
      }
    }
    /* The scenario's expected log tells whether this was meant to happen. */
    Event(closed ? "closed;" : "left open;");
  }
  dialog->running = 0;
  return shown;
}
static void KF_CDECL DialogRequestClose(KfDialog *dialog) { dialog->closeRequested = 1; }
static KfBool KF_CDECL DialogFieldText(const KfDialog *dialog, int32_t id, KfString *out) {
  /* The field is not cleared when the run ends, so the typed name can still be read until the
     dialog is destroyed. */
  SetText(&out->text, id == EDIT_SET_NAME ? dialog->field : "");
  return id == EDIT_SET_NAME;
}

const KfDialogTable dialogTable = {
    .Create = DialogCreate,
    .Destroy = DialogDestroy,
    .LoadLayout = DialogLayout,
    .OpenModal = DialogOpen,
    .RequestClose = DialogRequestClose,
    .GetFieldText = DialogFieldText,
};

/* ---- the command ------------------------------------------------------------------------------ */

void *commandObject;
const KfCommandHooks *commandHooks;
int registrations;

static KfBool KF_CDECL Register(int32_t id, const KfString *name, int32_t info, const KfBitmap *icon,
                                const KfString *help, void *object, const KfCommandHooks *hooks) {
  (void)name, (void)info, (void)icon, (void)help;
  /* Counted before the arguments are judged: 0 means that registering was not even tried. */
  ++registrations;
  if (object == NULL || hooks == NULL || id != PLUGIN_ID_SHORTCUTS) return 0;
  commandObject = object;
  commandHooks = hooks;
  return 1;
}

const KfCommandTable commandTable = {
    .Register = Register,
};
