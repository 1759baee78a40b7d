#pragma once
// The caption file's texts in the windows: each line of Captions.ini (kept in
// CaptionFile::applied() once the file has been applied) goes to the control its row
// names, in the window of that name. A window made later, or made anew after it was
// unloaded (the teacher form, the search window), takes its lines when it is first shown.
class QWidget;

namespace Captions {

// Sets the applied lines meant for `window` (by its objectName) on its controls: the
// title of a menu, the text of a menu item, label, button, check box or text box, the
// entry n of a list for a name "List_n" that no control carries itself.
void apply(QWidget* window);

// From now on every window whose name the caption file uses takes its lines when it is
// shown for the first time.
void applyToNewWindows();

} // namespace Captions
