// The plug-in folder as the host finds it: the library, and beside it the
// resources folder with the dialog layout, the command's icon and a folder
// of texts per language. The build lays the folder out this way
// (cmake/PluginLibrary.cmake, res/CMakeLists.txt) and the plug-in names the
// icon and its folder to the host; on the host's side nothing else spells
// these folders and files.
#pragma once

#include <string_view>

namespace hostkit::plugin_folder {

// The library's file name on this target: 64-bit builds load the 64-bit
// library, 32-bit builds the 32-bit one.
inline constexpr std::string_view kLibraryFile = sizeof(void*) == 8 ? "Keyfold.cdl64" : "Keyfold.cdl";

// The resources folder, and the files directly in it.
inline constexpr std::string_view kResourceFolder = "res";
inline constexpr std::string_view kLayoutFile = "dialogs.dlg";
inline constexpr std::string_view kIconFile = "icon.tif";

// A language's texts: the folder kLanguageFolderPrefix + its code in the
// resources folder, with the string table and the dialogs' texts.
inline constexpr std::string_view kLanguageFolderPrefix = "strings_";
inline constexpr std::string_view kStringsFile = "strings.str";
inline constexpr std::string_view kDialogTextsFile = "dialogs.str";

}  // namespace hostkit::plugin_folder
