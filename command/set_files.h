// Where the shortcut sets live and how their files are named: the sets
// folder in the host's writable user folder, the suffix "shortcut", the two
// reserved sets "startup" and "standard", the host's own saved table, and
// which typed names can become a set. The life-cycle hooks, the catalogue and
// the save-as dialog ask here; nothing else spells a folder, a suffix or a
// reserved name.
//
// Every value is made afresh at each call (no shared value holds the
// reserved names), and making one asks the host about no file. A value the
// host had no memory for comes back without a handle, which fails the
// calling hook. User-interface thread only.
#pragma once

#include "host/values.h"

// <user folder>/shortcuts
HostPath SetsFolder();

// The bare file names of the reserved sets: "startup" and "standard", each
// with the suffix "shortcut".
HostPath StartupSetName();
HostPath StandardSetName();

// The reserved sets' files in `setsFolder`: the folder joined with the bare
// name, then the suffix set.
HostPath StartupSetFileIn(const HostPath& setsFolder);
HostPath StandardSetFileIn(const HostPath& setsFolder);

// The same files built from the user folder up, for the hooks that hold no
// catalogue: <user folder>/shortcuts/<name>.shortcut.
HostPath StartupSetFile();
HostPath StandardSetFile();

// The host's own saved shortcut table, the source of a new start-up set:
// <user folder>/prefs/shortcuttable.res.
HostPath HostTableFile();

// The suffix every set file has, for the host's suffix test.
HostString SetSuffix();

// The previous version of the set file `setFile` (a full path): the same
// file name with ".previous" added, in the same folder. What the file held
// before it was last written over is kept there; its suffix is no set
// suffix, so the catalogue never lists it and the start never copies it,
// yet it is a set file the host can load.
HostPath PreviousVersionFile(const HostPath& setFile);
// Where a restore parks `setFile` while it and its previous version change
// places: the file name with ".swap" added. The plug-in has no way to remove
// a file, so it stays, holding the same as the previous version.
HostPath SwapFile(const HostPath& setFile);

// The file of a set the user named `name`. A name that already has the set
// suffix, as the host's suffix test judges it (letter case included, as the
// host treats it), is the file's name itself: "Rig.shortcut" is the file
// "Rig.shortcut", listed as "Rig". Any other name gets ".shortcut" added
// after it, whatever dots it holds, so "Rig v1.2" is "Rig v1.2.shortcut"
// (setting the suffix would make it "Rig v1.shortcut"), and the file without
// its suffix, the set's label, is the name again.
HostPath NamedSetFileName(const HostString& name);

// True when the file of `name` (NamedSetFileName) is one visible, plain
// file directly in `setsFolder` on every system that may share that folder
// (the rule is the same on every build):
//  - no separator of either system ("/", "\") and, through the host's own
//    join, the name unchanged as the last component of `setsFolder`: the
//    save never lands in another folder;
//  - no dot at the start: hosts hide dot-files, so the set would never be
//    listed ("." and ".." are refused with them);
//  - no character a Windows file name cannot hold: < > : " | ? * and the
//    control characters, bytes 0 to 31 (a colon would also make a drive
//    prefix or write an NTFS stream; a NUL would cut the name short);
//  - the part before the first dot, spaces at its end aside, is no Windows
//    device name in any letter case (command/windows_device_names.h: CON,
//    PRN, AUX, NUL, CONIN$, CONOUT$, COM0 to COM9, LPT0 to LPT9, COM and
//    LPT with a superscript 1, 2 or 3). Windows opens the device for
//    "con.shortcut" as it does for "con";
//  - the file's name, suffix included, leaves room within 255 bytes of
//    UTF-8 for the longest further suffix (".previous"), so that the set's
//    previous version can always be kept;
//  - the set's label, the file's name without its suffix, does not end in
//    the check mark's marker "&c&": the host would show it checked.
// Anything else passes as typed: blanks anywhere, punctuation, letters of
// any script, the reserved names "startup" and "standard". An empty name is
// not judged here.
bool IsSavableSetName(const HostString& name, const HostPath& setsFolder);
