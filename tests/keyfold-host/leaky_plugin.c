/* A plug-in that keeps what the host gives it: one block of memory and one
   path, never given back. It registers no command. It lets the tests see
   that keyfold-host reports both at unload and fails the run. */
#include "host/host_interface.h"

#if defined(_WIN32)
#define LEAKY_EXPORT __declspec(dllexport)
#else
#define LEAKY_EXPORT __attribute__((visibility("default")))
#endif

static const KfHostInterface *host;

LEAKY_EXPORT int32_t KF_CDECL c4d_main(int32_t action, void *p1, void *p2, void *p3) {
  (void)p2;
  (void)p3;
  switch (action) {
    case KF_ACTION_INIT:
      host = (const KfHostInterface *)p1;
      return 1;
    case KF_ACTION_START:
      host->memory->Alloc(24);
      host->path->CreateFromText("kept");
      return 1;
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
