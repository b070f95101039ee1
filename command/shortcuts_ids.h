/*
 * The numbers of the Shortcuts command that the plug-in and its hosts share:
 * the command's plug-in id and info flags, and the ids of its sub-menu
 * entries, which the host hands back to RunSubCommand. Plain C, so that
 * every host and test includes these definitions rather than copies.
 */
#ifndef KEYFOLD_SHORTCUTS_IDS_H
#define KEYFOLD_SHORTCUTS_IDS_H

#define PLUGIN_ID_SHORTCUTS 1023347
/* The host's info flags given with the command: bit 28 alone. */
#define SHORTCUTS_COMMAND_INFO 0x10000000

/* Sub-menu entries. The saved sets take SUBID_FIRST_SAVED + k for entry k of
   the list the last sub-menu build made. The separator is the interface's
   KF_MENU_SEPARATOR. Every other id below SUBID_FIRST_SAVED (1005 and 1007
   to 1999 among them) names no entry. */
#define SUBID_SAVE_AS 1000
#define SUBID_LOAD_FILE 1001
#define SUBID_STORE_STARTUP 1002
#define SUBID_STARTUP 1003
#define SUBID_STANDARD 1004
/* Shown only while the checked set has a previous version. */
#define SUBID_RESTORE_PREVIOUS 1006
#define SUBID_FIRST_SAVED 2000

#endif /* KEYFOLD_SHORTCUTS_IDS_H */
