// HostContainer: a container of texts keyed by id that the host lends the
// plug-in for the length of one hook call. The wrapper never owns or frees it.
#pragma once

#include "host/host_interface.h"
#include "host/host_string.h"
#include "host/host_types.h"

// The host shows the entry under this id with the empty text as a separator.
inline constexpr Int32 HOST_MENU_SEPARATOR = KF_MENU_SEPARATOR;
// A label that ends in this marker is shown with a check mark instead.
inline constexpr const char* HOST_MENU_CHECK_MARK = KF_MENU_CHECK_MARK;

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
