// The user folder as the host seeds and reads it: the sets folder with the
// reserved sets, and the host's own saved table. The plug-in finds the same
// places through the host's calls (command/set_files.h); on the host's side
// nothing else spells these folders and files. Relative paths are in the
// generic form, '/' between parts, as the host names them to the person.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace hostkit::user_folder {
namespace layout_detail {

// The parts joined into one constant, made at compile time so that every
// path below is spelled from its parts alone.
template <const std::string_view&... Parts>
struct Joined {
  static constexpr auto kChars = [] {
    std::array<char, (Parts.size() + ... + 0) + 1> chars{};
    std::size_t at = 0;
    for (const std::string_view part : {Parts...}) {
      for (const char c : part) chars[at++] = c;
    }
    return chars;
  }();
  static constexpr std::string_view kText{kChars.data(), kChars.size() - 1};
};

inline constexpr std::string_view kSeparator = "/";
inline constexpr std::string_view kStartupStem = "startup";
inline constexpr std::string_view kStandardStem = "standard";

}  // namespace layout_detail

// The folder of the shortcut sets, and the suffix of every set's file.
inline constexpr std::string_view kSetsFolder = "shortcuts";
inline constexpr std::string_view kSetSuffix = ".shortcut";

// Added after a set file's whole name by the plug-in (command/set_files.h):
// the set's previous version, kept before the set is written over, and the
// file a restore parks the set in while the two change places. Neither is a
// set suffix, so no listing takes these files for sets.
inline constexpr std::string_view kPreviousVersionSuffix = ".previous";
inline constexpr std::string_view kSwapSuffix = ".swap";

// The reserved sets' file names in the sets folder.
inline constexpr std::string_view kStartupSetName =
    layout_detail::Joined<layout_detail::kStartupStem, kSetSuffix>::kText;
inline constexpr std::string_view kStandardSetName =
    layout_detail::Joined<layout_detail::kStandardStem, kSetSuffix>::kText;

// The folder of the host's preferences, and the file of its own table in it.
inline constexpr std::string_view kPrefsFolder = "prefs";
inline constexpr std::string_view kHostTableName = "shortcuttable.res";

// The same files relative to the user folder.
inline constexpr std::string_view kStartupSetFile =
    layout_detail::Joined<kSetsFolder, layout_detail::kSeparator, kStartupSetName>::kText;
inline constexpr std::string_view kStandardSetFile =
    layout_detail::Joined<kSetsFolder, layout_detail::kSeparator, kStandardSetName>::kText;
inline constexpr std::string_view kHostTableFile =
    layout_detail::Joined<kPrefsFolder, layout_detail::kSeparator, kHostTableName>::kText;

// The folders the host writes files into, where an interrupted write may
// leave a temporary behind.
inline constexpr std::array<std::string_view, 2> kWrittenFolders = {kSetsFolder, kPrefsFolder};

}  // namespace hostkit::user_folder
