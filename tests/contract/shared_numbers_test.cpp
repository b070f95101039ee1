// The numbers that the plug-in and its hosts share, each against the value
// the plug-in's contract fixes. Every other source uses the named constant,
// so a wrong constant would agree with itself everywhere else; here it fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "tests/support/plugin_ids.h"

namespace keyfold_test {
namespace {

// One row of the tables below. The same struct serves each suite, so a failure is reported under
// the name of the constant that moved.
struct SharedNumber {
  // Becomes the last part of the test's name, so it must be unique within its suite and hold only
  // letters, digits and underscores.
  const char* name;
  // Sixty-four signed bits hold both -3 and 0x10000000 unchanged, so the comparison does not
  // depend on the constant's own type.
  int64_t constant;
  int64_t fixed;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const SharedNumber& n) { return out << n.name; }

// The # operator takes the argument before expansion, so the name survives even where the constant
// is itself a macro: FIXED(SUBID_SAVE_AS, 1000) gives {"SUBID_SAVE_AS", SUBID_SAVE_AS, 1000}.
#define FIXED(name, value) SharedNumber{#name, name, value}

class SharedNumberTest : public ::testing::TestWithParam<SharedNumber> {};

TEST_P(SharedNumberTest, ConstantHoldsTheFixedValue) { EXPECT_EQ(GetParam().constant, GetParam().fixed); }

// The run skips 1005, which the sub-command tests pick as an id that names no entry. Saved sets
// count up from 2000, so the second one listed is 2001.
INSTANTIATE_TEST_SUITE_P(
    Command, SharedNumberTest,
    ::testing::Values(FIXED(PLUGIN_ID_SHORTCUTS, 1023347), FIXED(SHORTCUTS_COMMAND_INFO, 0x10000000),
                      FIXED(SUBID_SAVE_AS, 1000), FIXED(SUBID_LOAD_FILE, 1001), FIXED(SUBID_STORE_STARTUP, 1002),
                      FIXED(SUBID_STARTUP, 1003), FIXED(SUBID_STANDARD, 1004), FIXED(SUBID_RESTORE_PREVIOUS, 1006),
                      FIXED(SUBID_FIRST_SAVED, 2000)),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Resources, SharedNumberTest,
    ::testing::Values(FIXED(IDS_COMMAND_NAME, 10000), FIXED(IDS_STARTUP_SET, 10001), FIXED(IDS_STANDARD_SET, 10002),
                      FIXED(IDS_LOAD_FROM_FILE, 10003), FIXED(IDS_SAVE_AS, 10004), FIXED(IDS_STORE_STARTUP, 10005),
                      FIXED(IDS_ASK_OVERWRITE, 10006), FIXED(IDS_ERROR, 10007),
                      FIXED(IDS_ASK_OVERWRITE_STARTUP, 10008), FIXED(IDS_SELECT_FILE_TITLE, 10009),
                      FIXED(EDIT_SET_NAME, 10010), FIXED(DLG_SHORTCUT_FILE, 10011), FIXED(TEXT_SET_NAME, 10012),
                      FIXED(IDS_RESTORE_PREVIOUS, 10013), FIXED(IDS_ASK_RESTORE_PREVIOUS, 10014),
                      FIXED(IDS_ASK_LOAD_PREVIOUS, 10015)),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog values are sums of the parts listed here: 36 is 0x20 + 4, so the masks 0xF0 and 0xF
// split it into the question icon and the yes/no buttons, and 48 is 0x30 + 0.
INSTANTIATE_TEST_SUITE_P(
    Interface, SharedNumberTest,
    ::testing::Values(FIXED(KF_INTERFACE_VERSION, 11000), FIXED(KF_INTERFACE_VERSION_LOWEST, 11000),
                      FIXED(KF_ACTION_INIT, 1), FIXED(KF_ACTION_START, 2),
                      FIXED(KF_ACTION_END, 3), FIXED(KF_ACTION_QUERY, 4), FIXED(KF_ACTION_MESSAGE, 6),
                      FIXED(KF_MAIN_OK, 1), FIXED(KF_MAIN_FAILED, 0), FIXED(KF_MAIN_UNHANDLED, -1),
                      FIXED(KF_MAIN_REFUSED, -3), FIXED(KF_MAIN_QUERY_ANSWER, 3),
                      FIXED(KF_MSG_INIT_RESOURCES, 1), FIXED(KF_MSG_RELOAD_STARTUP_SET, 1001),
                      FIXED(KF_FOLDER_USER, 8), FIXED(KF_EXISTS_FILE, 0), FIXED(KF_EXISTS_FOLDER, 1),
                      FIXED(KF_COPY_DEFAULT, 3), FIXED(KF_SELECT_OPEN, 0), FIXED(KF_SELECT_DEFAULT, 0),
                      FIXED(KF_BROWSE_ALL, 0), FIXED(KF_MENU_SEPARATOR, 0), FIXED(KF_COMMAND_OK, 1),
                      FIXED(KF_COMMAND_CANCEL, 2), FIXED(KF_LAYOUT_DEFAULT, 0), FIXED(KF_WINDOW_CENTRE, -1),
                      FIXED(KF_WINDOW_LAYOUT_SIZE, 0), FIXED(KF_DIALOG_QUESTION, 36), FIXED(KF_DIALOG_MESSAGE, 48),
                      FIXED(KF_DIALOG_BUTTONS_MASK, 0xF), FIXED(KF_DIALOG_BUTTONS_OK, 0),
                      FIXED(KF_DIALOG_BUTTONS_YES_NO_CANCEL, 3), FIXED(KF_DIALOG_BUTTONS_YES_NO, 4),
                      FIXED(KF_DIALOG_ICON_MASK, 0xF0), FIXED(KF_DIALOG_ICON_QUESTION, 0x20),
                      FIXED(KF_DIALOG_ICON_EXCLAMATION, 0x30),
                      FIXED(KF_ANSWER_YES, 6), FIXED(KF_ANSWER_NO, 7), FIXED(KF_ANSWER_OK, 1),
                      FIXED(KF_SHORTCUTS_REPLACE, 0), FIXED(KF_SHORTCUTS_ADD, 1), FIXED(KF_UPDATE_DEFAULT, 0)),
    [](const auto& info) { return std::string(info.param.name); });

#undef FIXED

// A text does not fit a SharedNumber row. The std::string makes EXPECT_EQ compare characters
// instead of pointers.
TEST(SharedTextTest, CheckMarkIsTheHostsMarker) { EXPECT_EQ(std::string(KF_MENU_CHECK_MARK), "&c&"); }

}  // namespace
}  // namespace keyfold_test
