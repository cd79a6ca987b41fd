// The pump list as a screen reader sees it: a combo box under its own
// accessible name, with its current text as its value, its edit field and
// list as children, and the action that opens the list. (Qt on Linux names an
// editable combo box by its text.)
#pragma once

namespace zk::ui {

// Installs the accessibility factory for TComboBox. Call once after the
// application object exists.
void InstallComboAccessibility();

}  // namespace zk::ui
