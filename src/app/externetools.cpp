/*
 * A dialog that edits the four program entries kept in Settings::ExternalProgram under the keys
 * "0" to "3". The constructor fills each row's line edit from program(k), each "Durchsuchen"
 * button fills its row through choose, and accept writes all four rows back before closing.
 * program and caption read the same setting for the menu without a dialog. While no program is
 * bound, the setting holds "no", which program turns back into an empty string.
 */
#include "app/externetools.h"

#include "base/settings.h"
#include "knowledge/sourcelist.h"
#include "widgets/prompts.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the setting holds while no program is bound.
const QString kNone = QStringLiteral("no");

} // namespace

ExterneTools::ExterneTools(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExterneTools"));
    setWindowTitle(tr("externe Tools"));
    auto* hint = new QLabel(tr("Die Programme, die F5 bis F8 im Menü \"externe Tools\" starten. Windows-Programme "
                               "(*.exe) werden unter Linux mit wine gestartet."),
        this);
    hint->setWordWrap(true);
    auto* grid = new QGridLayout;
    for (int k = 0; k < kPrograms; ++k) {
        // Row k is labelled F5 plus k: k = 0 gives F5, k = 3 gives F8.
        auto* key = new QLabel(QStringLiteral("F%1").arg(5 + k), this);
        m_exe[k] = new QLineEdit(program(k), this);
        m_exe[k]->setObjectName(QStringLiteral("Exe_%1").arg(k));
        m_exe[k]->setMinimumWidth(380);
        key->setBuddy(m_exe[k]);
        auto* browse = new QPushButton(tr("Durchsuchen"), this);
        browse->setObjectName(QStringLiteral("Durchsuchen_%1").arg(k));
        // k is captured by value so each button edits its own row.
        connect(browse, &QPushButton::clicked, this, [this, k] { Durchsuchen_Click(k); });
        grid->addWidget(key, k, 0);
        grid->addWidget(m_exe[k], k, 1);
        grid->addWidget(browse, k, 2);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ExterneTools::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExterneTools::reject);
    auto* v = new QVBoxLayout(this);
    v->addWidget(hint);
    v->addLayout(grid);
    v->addWidget(buttons);
}

QString ExterneTools::program(int k)
{
    const QString p = Settings::ExternalProgram.value(QString::number(k));
    // A program stored literally as "no" therefore reads as unbound.
    return p == kNone ? QString() : p;
}

QString ExterneTools::caption(int k)
{
    const QString p = program(k).trimmed();
    // The path is trimmed first, so an entry of only blanks also shows "(keine exe)".
    return p.isEmpty() ? QStringLiteral("(keine exe)") : SourceList::OnlyFile(p);
}

QString ExterneTools::choose(QWidget* parent, const QString& current)
{
    Prompts::FileRequest req;
#ifdef Q_OS_WIN
    req.filter = QStringLiteral("Anwendung |*.exe| Alle |*.*");
#else
    // Programs here mostly have no extension, which "*.*" would hide.
    req.filter = QStringLiteral("Anwendung |*.exe| Alle |*");
    req.filterIndex = 1;
#endif
    // An empty current path leaves the request's starting folder and name at their defaults.
    if (!current.isEmpty()) {
        const QFileInfo fi(current);
        req.directory = fi.absolutePath();
        req.fileName = fi.fileName();
    }
    return Prompts::instance().openFile(parent, req);
}

void ExterneTools::Durchsuchen_Click(int k)
{
    const QString chosen = choose(this, m_exe[k]->text());
    // A cancelled dialog returns an empty string and leaves the row as it was.
    if (!chosen.isEmpty())
        m_exe[k]->setText(chosen);
}

void ExterneTools::accept()
{
    for (int k = 0; k < kPrograms; ++k) {
        const QString p = m_exe[k]->text().trimmed();
        // Every row is stored, changed or not; a trimmed empty row is stored as "no", which
        // unbinds it.
        Settings::ExternalProgram.set(p.isEmpty() ? kNone : p, QString::number(k));
    }
    QDialog::accept();
}
