// The modal run of a plug-in dialog (KfDialogTable::OpenModal).
#pragma once

#include "hostkit/tables/internal.h"

#include "hostkit/tables/host_state.h"
#include "hostkit/tables/host_values.h"

namespace hostkit::detail {

// Runs `dialog` as host/host_interface.h describes, asking the User for
// every step. Answers TRUE when the window was shown and has closed, FALSE
// when it could not be shown. A dialog that keeps refusing to close, or a
// User who never stops, is closed by force after the bounds of HostOptions;
// that is reported in the host's problems.
KfBool RunModal(HostState& host, KfDialog& dialog);

}  // namespace hostkit::detail
