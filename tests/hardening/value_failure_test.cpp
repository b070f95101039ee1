// Every call that makes a host value (a path, a text, a block of memory)
// fails alone, in turn, over the whole hardening session: a launch that
// creates the start-up set from the host's own table, the sub-menu before
// every pick, and every sub-command with the save-as dialog. The step that
// lost the value fails and then loads, saves and copies nothing, or goes
// exactly as without the failure; the hooks after it answer as without it
// (failed_step.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/hardening/failed_step.h"

namespace keyfold_hardening {
namespace {

class ValueFailureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ValueFailureTest, EachValueMissingAloneFailsItsHookAndNothingElse) {
  // No start-up set: the launch copies it from the host's table.
  ExpectEachCallRefusedAlone(FolderContents{false, {"alpha", "beta"}}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Creations, ValueFailureTest,
                         ::testing::Values("memory.Alloc", "path.Create", "path.CreateFromText",
                                           "path.CreateFromString", "path.Copy", "string.Create",
                                           "string.CreateFromText", "string.Copy"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace keyfold_hardening
