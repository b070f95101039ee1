/*
 * Builds, on first use, one shared map from resource names to their numbers.
 */
#include "tests/support/plugin_ids.h"

namespace keyfold_test {

const std::map<std::string, int32_t, std::less<>>& ResourceIdsByName() {
// The # operator takes the argument's spelling before any macro expansion, so the key is the name
// and the value its number. An id left out of the list below cannot be found by name.
#define KEYFOLD_RESOURCE(id) {#id, id}
  static const std::map<std::string, int32_t, std::less<>> ids = {
      KEYFOLD_RESOURCE(IDS_COMMAND_NAME),   KEYFOLD_RESOURCE(IDS_STARTUP_SET),
      KEYFOLD_RESOURCE(IDS_STANDARD_SET),   KEYFOLD_RESOURCE(IDS_LOAD_FROM_FILE),
      KEYFOLD_RESOURCE(IDS_SAVE_AS),        KEYFOLD_RESOURCE(IDS_STORE_STARTUP),
      KEYFOLD_RESOURCE(IDS_ASK_OVERWRITE),  KEYFOLD_RESOURCE(IDS_ERROR),
      KEYFOLD_RESOURCE(IDS_ASK_OVERWRITE_STARTUP), KEYFOLD_RESOURCE(IDS_SELECT_FILE_TITLE),
      KEYFOLD_RESOURCE(EDIT_SET_NAME),      KEYFOLD_RESOURCE(DLG_SHORTCUT_FILE),
      KEYFOLD_RESOURCE(TEXT_SET_NAME),
  };
#undef KEYFOLD_RESOURCE
  return ids;
}

}  // namespace keyfold_test
