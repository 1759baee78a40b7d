#pragma once
// The program's start: switches, logs, the scan window, the main window.
#include <QStringList>

class VEK2;

namespace Startup {

// Runs the start-up steps for the given arguments (without the program name) and
// returns the main window once it is shown, or nullptr while only the scan window
// is open (it shows the main window itself when it is done).
VEK2* run(const QStringList& arguments);

// Shows the main window, creating it on first use, and runs its load.
VEK2* showMainWindow();

// The main window, once created.
VEK2* mainWindow();

// Qt's own texts (the buttons of message boxes, file dialogs) in German, from Qt's
// translations as the system has them. False when none were found; the program runs on
// with Qt's English texts then.
bool installQtTranslation();

} // namespace Startup
