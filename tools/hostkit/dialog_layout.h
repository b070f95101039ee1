// A modal dialog's layout as the plug-in's dialog resource gives it
// (plugin_resources.h), with its texts in the chosen language: what the host
// shows and the User acts on (user.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostkit {

// One element of a dialog layout, as read from the plug-in's dialog resource.
struct DialogElement {
  enum class Kind { kText, kEdit, kButton };
  Kind kind = Kind::kText;
  int32_t id = 0;     // field id of an edit field, command id of a button, text id of a static text
  std::string label;  // static text or button caption
};

struct DialogLayout {
  int32_t id = 0;
  std::string title;
  std::vector<DialogElement> elements;
};

}  // namespace hostkit
