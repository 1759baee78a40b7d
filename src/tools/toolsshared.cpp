/*
 * Answers whether the diagnostic mode is on and shows the main window again by its object name
 * "VEK2".
 */
#include "tools/toolsshared.h"

#include <QApplication>
#include <QWidget>

namespace ToolsShared {

bool devMode()
{
    return QCoreApplication::arguments().join(u' ').contains(QLatin1String("+DEVMODE"), Qt::CaseInsensitive);
}

void showMainWindow()
{
    // Every top-level widget with that name is shown; with none, nothing happens.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VEK2"))
            w->show();
}

} // namespace ToolsShared
