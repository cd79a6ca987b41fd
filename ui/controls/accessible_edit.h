// The program's edits as a screen reader sees them. Qt's own line edit
// reports an empty run of text attributes at each offset, and Orca, building
// the line from those runs, drops a value's last character ("40" is read
// "4"). Here every edit reports one run over its whole text, so that values
// are read whole; the rest is what Qt's edit offers: the text, the caret and
// the selection, character boxes, editing by a screen reader (unless the
// edit is read-only), and the name, description and labelled-by relation.
#pragma once

namespace zk::ui {

// Installs the accessibility factory for every QLineEdit of the program (the
// pump list's edit included). Call once after the application object exists.
void InstallEditAccessibility();

// Makes screen readers see the program's main window (a top-level TForm1) as
// a frame named by its caption, so that "read title" reads it; Qt shows a
// top-level plain widget as a filler.
void InstallWindowAccessibility();

}  // namespace zk::ui
