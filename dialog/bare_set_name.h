// Whether a typed set name can be saved as a set of the sets folder.
#pragma once

#include "host/host_path.h"
#include "host/host_string.h"
#include "host/host_types.h"

// TRUE when `name` with the set suffix added is one visible, plain file
// directly in `setsFolder` on every system that may share that folder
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
//    device name in any letter case: CON, PRN, AUX, NUL, COM1 to COM9,
//    LPT1 to LPT9 (and COM and LPT with a superscript 1, 2 or 3). Windows
//    opens the device for "con.shortcut" as it does for "con".
// Anything else passes as typed: blanks anywhere, punctuation, letters of
// any script, the reserved names "startup" and "standard". An empty name is
// not judged here.
Bool IsBareSetName(const HostString& name, const HostPath& setsFolder);
