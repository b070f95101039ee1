// Ids of the plug-in's resources in res/strings.str and res/dialogs.dlg.
// The two files and this header change together.
#pragma once

#include "host/host_types.h"

// Strings.
inline constexpr Int32 IDS_COMMAND_NAME = 10000;
inline constexpr Int32 IDS_STARTUP_SET = 10001;
inline constexpr Int32 IDS_STANDARD_SET = 10002;
inline constexpr Int32 IDS_LOAD_FROM_FILE = 10003;
inline constexpr Int32 IDS_SAVE_AS = 10004;
inline constexpr Int32 IDS_STORE_STARTUP = 10005;
inline constexpr Int32 IDS_ASK_OVERWRITE = 10006;
inline constexpr Int32 IDS_ERROR = 10007;
inline constexpr Int32 IDS_ASK_OVERWRITE_STARTUP = 10008;
inline constexpr Int32 IDS_SELECT_FILE_TITLE = 10009;

// The save-as dialog and its name field.
inline constexpr Int32 EDIT_SET_NAME = 10010;
inline constexpr Int32 DLG_SHORTCUT_FILE = 10011;
