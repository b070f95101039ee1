/*
 * By default both hooks refuse; a derived command overrides what it offers.
 */
#include "host/command_data.h"

Bool CommandData::RunSubCommand(void*, Int32) { return FALSE; }

Bool CommandData::BuildSubMenu(void*, HostContainer&) { return FALSE; }
