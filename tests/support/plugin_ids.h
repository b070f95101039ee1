// The numbers through which a host meets the plug-in: its command, the
// entries of the command's sub-menu and its string resources.
#pragma once

#include <cstdint>

namespace keyfold_test {

inline constexpr int32_t kShortcutsCommand = 1023347;
inline constexpr int32_t kCommandInfo = 0x10000000;

inline constexpr int32_t kSeparator = 0;
inline constexpr int32_t kSaveAs = 1000;
inline constexpr int32_t kLoadFromFile = 1001;
inline constexpr int32_t kStoreStartup = 1002;
inline constexpr int32_t kStartupEntry = 1003;
inline constexpr int32_t kStandardEntry = 1004;
inline constexpr int32_t kFirstSavedEntry = 2000;

inline constexpr int32_t kCommandName = 10000;
inline constexpr int32_t kStartupLabel = 10001;
inline constexpr int32_t kStandardLabel = 10002;
inline constexpr int32_t kLoadFromFileLabel = 10003;
inline constexpr int32_t kSaveAsLabel = 10004;
inline constexpr int32_t kStoreStartupLabel = 10005;
inline constexpr int32_t kAskOverwrite = 10006;
inline constexpr int32_t kErrorText = 10007;
inline constexpr int32_t kAskOverwriteStartup = 10008;
inline constexpr int32_t kSelectFileTitle = 10009;

}  // namespace keyfold_test
