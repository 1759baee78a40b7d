// Connects the main window to outside programs: the four entries of "externe Tools"
// (F5 to F8) with the dialog that chooses their programs, and "compile Scripts", which
// starts the script compiler GothicSourcer.
#include "app/vek2.h"

#include "app/externalprogram.h"
#include "app/externetools.h"
#include "base/settings.h"
#include "widgets/prompts.h"

#include <QAction>
#include <QMenu>

void VEK2::wireExternals()
{
    // The menu is shown: a bound program is of no use where no one can reach it.
    QMenu* ext = menuNamed(QStringLiteral("mnuExternals"));
    ext->menuAction()->setVisible(true);
    ext->menuAction()->setEnabled(true);
    ext->setEnabled(true);
    for (int k = 0; k < ExterneTools::kPrograms; ++k)
        connect(action(QStringLiteral("mnuExe_%1").arg(k)), &QAction::triggered, this, [this, k] { mnuExe_Click(k); });
    ext->addSeparator();
    auto* choose = new QAction(tr("Programme wählen..."), this);
    choose->setObjectName(QStringLiteral("mnuExeWaehlen"));
    ext->addAction(choose);
    m_actions.add(choose);
    connect(choose, &QAction::triggered, this, [this] {
        ExterneTools dialog(this);
        dialog.exec();
        mnuExternals_Refresh();
    });
    connect(ext, &QMenu::aboutToShow, this, &VEK2::mnuExternals_Refresh);
    mnuExternals_Refresh();
}

void VEK2::mnuExternals_Refresh()
{
    for (int k = 0; k < ExterneTools::kPrograms; ++k)
        action(QStringLiteral("mnuExe_%1").arg(k))->setText(ExterneTools::caption(k));
}

void VEK2::mnuExe_Click(int k)
{
    // The first use asks for the program; a cancelled choice binds nothing.
    QString program = ExterneTools::program(k);
    while (program.trimmed().isEmpty()) {
        const QString chosen = ExterneTools::choose(this, QString());
        if (chosen.isEmpty())
            return;
        Settings::ExternalProgram.set(chosen, QString::number(k));
        program = ExterneTools::program(k);
    }
    mnuExternals_Refresh();
    ExternalProgram::Launch launch;
    QString message;
    if (!ExternalProgram::prepare(program, {}, {}, &launch, &message) || !ExternalProgram::start(launch, &message))
        Prompts::instance().message(this, message, {}, Prompts::Icon::Critical);
}

void VEK2::compileScripts()
{
    ExternalProgram::Launch launch;
    QString message;
    if (!ExternalProgram::prepareCompiler(Settings::CompilerDrive.value(), Settings::CompilerDir.value(),
            Settings::CompilerShell.value(), &launch, &message)
        || !ExternalProgram::start(launch, &message))
        Prompts::instance().message(this, message, {}, Prompts::Icon::Critical);
}
