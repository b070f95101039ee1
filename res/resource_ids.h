/*
 * Ids of the plug-in's resources. The dialog layout res/dialogs.dlg.in and
 * every language's texts (res/strings_<code>/strings.str.in and
 * dialogs.str.in) name them, and the build writes the resource files with
 * these values, so each id is defined here alone. Plain C, so that the
 * plug-in, every host and every test include the same numbers.
 */
#ifndef KEYFOLD_RESOURCE_IDS_H
#define KEYFOLD_RESOURCE_IDS_H

/* Strings. */
#define IDS_COMMAND_NAME 10000
#define IDS_STARTUP_SET 10001
#define IDS_STANDARD_SET 10002
#define IDS_LOAD_FROM_FILE 10003
#define IDS_SAVE_AS 10004
#define IDS_STORE_STARTUP 10005
#define IDS_ASK_OVERWRITE 10006
#define IDS_ERROR 10007
#define IDS_ASK_OVERWRITE_STARTUP 10008
#define IDS_SELECT_FILE_TITLE 10009
#define IDS_RESTORE_PREVIOUS 10013
#define IDS_ASK_RESTORE_PREVIOUS 10014
#define IDS_ASK_LOAD_PREVIOUS 10015

/* The save-as dialog, its name field and the field's label. Its title is
   the dialog's text with the dialog's own id; its buttons carry the
   interface's command ids KF_COMMAND_OK and KF_COMMAND_CANCEL, which are
   also the ids of their captions. */
#define EDIT_SET_NAME 10010
#define DLG_SHORTCUT_FILE 10011
#define TEXT_SET_NAME 10012

#endif /* KEYFOLD_RESOURCE_IDS_H */
