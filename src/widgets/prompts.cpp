/*
 * Routes every message box and file dialog through Prompts::instance(), which returns the
 * installed object or, when none is installed, a static WidgetPrompts. WidgetPrompts converts the
 * pipe-separated filters with toQtFilter, builds the Qt dialogs and maps the clicked button back
 * to an Answer. ScriptedPrompts installs itself for its lifetime, appends a Record for each call
 * and answers from its answers and files queues, so a test fills those queues before it triggers
 * the code under test.
 */
#include "widgets/prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {
WidgetPrompts g_widgetPrompts;
// Not owned: instance() dereferences it on every call, so the object must outlive its
// installation.
Prompts* g_installed = nullptr;
} // namespace

Prompts& Prompts::instance()
{
    return g_installed ? *g_installed : g_widgetPrompts;
}

void Prompts::install(Prompts* p)
{
    g_installed = p;
}

QString Prompts::toQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts are taken in pairs of description and pattern; a trailing part without a partner is
    // dropped, because the loop needs i + 1 inside the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        QString pats = parts[i + 1].trimmed();
        // Qt separates the patterns of one filter by blanks, so "*.d;*.e" becomes "*.d *.e".
        pats.replace(u';', u' ');
        // A description that already shows its patterns is kept as it is; otherwise they are
        // appended, so "Text" with "*.d" gives "Text (*.d)", and the pairs are then joined by
        // ";;".
        out << (desc.contains(pats) ? desc : desc + QStringLiteral(" (") + pats + u')');
    }
    return out.join(QStringLiteral(";;"));
}

Prompts::Answer WidgetPrompts::message(QWidget* parent, const QString& text, const QString& title, Icon icon,
                                       Buttons buttons)
{
    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Velmora") : title);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* ok = nullptr;
    switch (buttons) {
    case Buttons::Ok: ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole); break;
    case Buttons::OkCancel:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        break;
    case Buttons::YesNo:
        yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
        break;
    case Buttons::YesNoCancel:
        yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
        cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        break;
    }
    // Only a box with a cancel button maps Escape and closing onto it; that click matches none of
    // yes, no and ok, so it falls through to Cancel below.
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes)
        return Answer::Yes;
    if (clicked && clicked == no)
        return Answer::No;
    if (clicked && clicked == ok)
        return Answer::Ok;
    // With no matching click, a Yes/No box counts as No, a box with a cancel button as Cancel, and
    // any other box as Ok.
    if (!cancel && buttons == Buttons::YesNo)
        return Answer::No;
    return cancel ? Answer::Cancel : Answer::Ok;
}

QString WidgetPrompts::openFile(QWidget* parent, const FileRequest& r)
{
    const QStringList filters = toQtFilter(r.filter).split(QStringLiteral(";;"));
    // QList::value gives an empty string for an out-of-range filterIndex, so no filter is
    // preselected.
    QString selected = filters.value(r.filterIndex);
    QString dir = r.directory;
    // A bare fileName is joined to directory, so the dialog opens in that folder with the name
    // filled in.
    if (!r.fileName.isEmpty())
        dir = dir.isEmpty() ? r.fileName : dir + u'/' + r.fileName;
    return QFileDialog::getOpenFileName(parent, r.title.isEmpty() ? QStringLiteral("Öffnen") : r.title, dir,
                                        toQtFilter(r.filter), &selected);
}

QString WidgetPrompts::saveFile(QWidget* parent, const FileRequest& r)
{
    const QStringList filters = toQtFilter(r.filter).split(QStringLiteral(";;"));
    QString selected = filters.value(r.filterIndex);
    QString dir = r.directory;
    if (!r.fileName.isEmpty())
        dir = dir.isEmpty() || QFileInfo(r.fileName).isAbsolute() ? r.fileName : dir + u'/' + r.fileName;
    // With confirmOverwrite false, DontConfirmOverwrite is passed and choosing an existing file
    // returns without asking.
    return QFileDialog::getSaveFileName(parent, r.title.isEmpty() ? QStringLiteral("Speichern unter") : r.title,
                                        dir, toQtFilter(r.filter), &selected,
                                        r.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
}

QString WidgetPrompts::folder(QWidget* parent, const QString& title, const QString& directory)
{
    return QFileDialog::getExistingDirectory(parent, title, directory);
}

ScriptedPrompts::ScriptedPrompts()
{
    // The test prompts are in effect only while this object lives; the destructor installs nullptr
    // even if another object was installed in the meantime.
    Prompts::install(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::install(nullptr);
}

QStringList ScriptedPrompts::messages() const
{
    QStringList out;
    for (const Record& r : records)
        if (r.kind == QLatin1String("message"))
            out << r.text;
    return out;
}

Prompts::Answer ScriptedPrompts::message(QWidget*, const QString& text, const QString& title, Icon icon,
                                         Buttons buttons)
{
    records.append({QStringLiteral("message"), text, title, icon, buttons, {}});
    if (!answers.isEmpty())
        return answers.takeFirst();
    // When the answer queue is empty, Ok and OkCancel boxes answer Ok, and YesNo and YesNoCancel
    // boxes answer Yes.
    return (buttons == Buttons::Ok || buttons == Buttons::OkCancel) ? Answer::Ok : Answer::Yes;
}

QString ScriptedPrompts::openFile(QWidget*, const FileRequest& r)
{
    lastRequest = r;
    records.append({QStringLiteral("open"), r.fileName, r.title, Icon::None, Buttons::Ok, r.filter});
    // Open, save and folder requests all take from the one files queue in order; an empty queue
    // returns an empty path, the same result as a cancelled dialog.
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedPrompts::saveFile(QWidget*, const FileRequest& r)
{
    lastRequest = r;
    records.append({QStringLiteral("save"), r.fileName, r.title, Icon::None, Buttons::Ok, r.filter});
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedPrompts::folder(QWidget*, const QString& title, const QString& directory)
{
    records.append({QStringLiteral("folder"), directory, title, Icon::None, Buttons::Ok, {}});
    return files.isEmpty() ? QString() : files.takeFirst();
}
