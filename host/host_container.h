// HostContainer: a container of texts keyed by id that the host lends the
// plug-in for the length of one hook call. The wrapper never owns or frees it.
#pragma once

#include "host/host_string.h"
#include "host/host_types.h"

struct KfContainer;

class HostContainer {
 public:
  explicit HostContainer(KfContainer* borrowed) : container(borrowed) {}
  HostContainer(const HostContainer&) = delete;
  HostContainer& operator=(const HostContainer&) = delete;

  // Stores a copy of `text` under `id`; the host keeps the order of first
  // storing. FALSE when nothing could be stored, also once the hook has lost
  // a host value.
  Bool SetString(Int32 id, const HostString& text);

 private:
  KfContainer* container;
};
