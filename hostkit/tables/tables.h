// The function tables of the host, one per service, each in its own file.
#pragma once

#include "host/host_interface.h"

namespace hostkit::detail {

const KfMemoryTable* MemoryTable();
const KfPathTable* PathTable();
const KfStringTable* StringTable();
const KfContainerTable* ContainerTable();
const KfFileTable* FileTable();
const KfBrowserTable* BrowserTable();
const KfMessageTable* MessageTable();
const KfResourceTable* ResourceTable();
const KfBitmapTable* BitmapTable();
const KfDialogTable* DialogTable();
const KfCommandTable* CommandTable();
const KfShortcutTable* ShortcutSetTable();

}  // namespace hostkit::detail
