// Projects (a list of files opened together) and the recent-file list of the Datei menu.
#include "app/vek2.h"
#include "base/textfile.h"

#include "widgets/prompts.h"
#include "base/settings.h"
#include "documents/documentmanager.h"
#include "base/textcodec.h"
#include "editor/scripteditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace {

// Marks an empty recent-file slot. An item showing it is disabled, and recentAdd puts a new path
// into the first slot that still holds it.
const QString kNoFile = QString::fromUtf8(Settings::kNoRecentFile);

// A recent-file item shows its path as it is ("&" is no shortcut mark there) and keeps
// it as its data.
void setRecentEntry(QAction* a, const QString& path)
{
    QString shown = path;
    shown.replace(u'&', QStringLiteral("&&"));
    a->setText(shown);
    a->setData(path);
    a->setEnabled(path != kNoFile);
}

// A missing item or an item with empty data reads as the empty-slot marker, so recentAdd treats
// that slot as free.
QString recentEntry(const QAction* a)
{
    const QString path = a ? a->data().toString() : QString();
    return path.isEmpty() ? kNoFile : path;
}

// The filter used by both the new-project and open-project file requests.
QString projectFilter()
{
    return QStringLiteral("Projekt Datei (*.VEKproj)|*.vekproj");
}

// The entries of a project file: comma-separated fields, trimmed of spaces, a field
// in double quotes taken without them.
QStringList projectEntries(const QString& text)
{
    // Each line gives at least one field. An empty line gives one empty field, and a trailing
    // comma gives an empty last field; readProject skips both.
    QStringList out;
    for (const QString& line : TextCodec::splitLines(text)) {
        qsizetype i = 0;
        const qsizetype n = line.size();
        // The last field sets i to n + 1, which ends the line. The test is <= so that a field
        // after a final comma is still read as an empty one.
        while (i <= n) {
            while (i < n && line.at(i) == u' ')
                ++i;
            QString field;
            // A quoted field is kept exactly as written, spaces included, and any text between the
            // closing quote and the next comma is dropped. For example, `"a b", c` gives "a b" and
            // "c". A quote with no closing quote takes the rest of the line.
            if (i < n && line.at(i) == u'"') {
                const qsizetype close = line.indexOf(u'"', i + 1);
                field = close < 0 ? line.mid(i + 1) : line.mid(i + 1, close - i - 1);
                i = close < 0 ? n : close + 1;
                const qsizetype comma = line.indexOf(u',', i);
                i = comma < 0 ? n + 1 : comma + 1;
            } else {
                const qsizetype comma = line.indexOf(u',', i);
                field = (comma < 0 ? line.mid(i) : line.mid(i, comma - i)).trimmed();
                i = comma < 0 ? n + 1 : comma + 1;
            }
            out << field;
        }
    }
    return out;
}

} // namespace

void VEK2::readProject(const QString& path, const QString& title)
{
    // Title and path are set before the read, so a file that cannot be read still becomes the
    // current project, with no documents opened from it.
    projectTitle = title;
    projectPath = path;
    QString text;
    if (TextFile::read(path, &text) == TextFile::Result::Ok) {
        for (const QString& entry : projectEntries(text)) {
            if (entry.isEmpty())
                continue; // a document that had no path
            const QFileInfo fi(entry);
            if (fi.isFile()) {
                DateiOeffnen(entry, fi.fileName());
            } else {
                // The missing file is only reported here. It drops out of the project at the next
                // save, because writeProject writes only the documents that are open.
                Prompts::instance().message(this,
                                            QStringLiteral("Datei nicht gefunden:\n") + entry
                                                + QStringLiteral("Wird aus Projekt entfernt!"),
                                            {}, Prompts::Icon::Critical);
            }
        }
    }
    setProjectChanged(false);
}

bool VEK2::writeProject(const QString& path)
{
    QString text;
    // Records are written in order until the first one with an empty name. Each path is followed
    // by CRLF. A document without a path gives an empty line, which readProject skips.
    for (int i = 0; i < DocumentManager::kRecords; ++i) {
        const DocumentManager::Document& d = documents()->record(i);
        if (d.name.isEmpty())
            break;
        text += d.path + QStringLiteral("\r\n");
    }
    QString error;
    if (TextFile::write(path, text, false, &error) != TextFile::Result::Ok) {
        Prompts::instance().message(this, tr("Die Projektdatei konnte nicht gespeichert werden:") + u'\n' + path + u'\n' + error,
                                    {}, Prompts::Icon::Critical);
        return false;
    }
    return true;
}

void VEK2::mnuProjectNew_Click()
{
    // The question is asked only while a project is open, and Cancel leaves that project current.
    if (!projectTitle.isEmpty()) {
        const Prompts::Answer a = Prompts::instance().message(
            this, QStringLiteral("Das Projekt \n") + projectTitle + QStringLiteral("\nwird geschlossen ohne aktualisiert worden zu sein."),
            {}, Prompts::Icon::Exclamation, Prompts::Buttons::OkCancel);
        if (a == Prompts::Answer::Cancel)
            return;
    }
    Prompts::FileRequest req;
    req.title = tr("Neues Projekt");
    req.filter = projectFilter();
    const QString path = Prompts::instance().saveFile(this, req);
    if (path.isEmpty())
        return;
    const QFileInfo fi(path);
    if (fi.exists()) {
        // The full path: the modder sees which folder's project is replaced.
        const Prompts::Answer a = Prompts::instance().message(
            this, QDir::toNativeSeparators(fi.absoluteFilePath()) + QStringLiteral("\nexistiert bereits, soll die Datei überschrieben werden?"), {},
            Prompts::Icon::Exclamation, Prompts::Buttons::YesNo);
        if (a != Prompts::Answer::Yes)
            return;
        // The file is replaced by the write below (TextFile), never deleted first.
    }
    // The new project is written at once and holds the documents that are open now.
    projectTitle = fi.fileName();
    projectPath = path;
    setProjectChanged(false);
    writeProject(path);
}

void VEK2::mnuProjectOpen_Click()
{
    if (!projectTitle.isEmpty()) {
        const Prompts::Answer a = Prompts::instance().message(
            this,
            QStringLiteral("Das Projekt \n") + projectTitle
                + QStringLiteral("\nwird geschlossen werden ohne nocheinmal aktualisiert worden zu sein."),
            {}, Prompts::Icon::Exclamation, Prompts::Buttons::OkCancel);
        if (a == Prompts::Answer::Cancel) {
            setProjectChanged(false);
            return;
        }
    }
    // As in the clean-up helper, a value of 0 or more stands for at least one open document.
    if (Dateicount() >= 0) {
        const Prompts::Answer a = Prompts::instance().message(
            this,
            QStringLiteral("Sollen die bereits geöffneten Dateien geschlossen werden?\nAnsonsten werden sie in das "
                           "Projekt miteingebunden!"),
            {}, Prompts::Icon::Question, Prompts::Buttons::YesNo);
        // If the answer is No, the open documents stay open. The project's files then open beside
        // them, and the next save writes all of them.
        if (a == Prompts::Answer::Yes)
            documents()->alleSchliessen();
    }
    Prompts::FileRequest req;
    req.title = tr("Projekt öffnen");
    req.filter = projectFilter();
    const QString path = Prompts::instance().openFile(this, req);
    // On cancel or a missing file, no project is read and the previous title and path stay
    // current.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        setProjectChanged(false);
        return;
    }
    readProject(path, QFileInfo(path).fileName());
}

void VEK2::mnuProjectSave_Click()
{
    if (projectTitle.isEmpty())
        return;
    // The project counts as saved only when the write succeeds.
    if (writeProject(projectPath))
        setProjectChanged(false);
}

// ---------------------------------------------------------------- recent files

void VEK2::recentRefresh()
{
    bool any = false;
    // There are five slots, 0 to 4. The separator shows only if at least one slot holds a real
    // path.
    for (int i = 0; i < 5; ++i) {
        QAction* a = action(QStringLiteral("mnuDataDatei_%1").arg(i));
        if (!a)
            continue;
        const QString caption = Settings::RecentFile.value(QString::number(i));
        setRecentEntry(a, caption);
        any = any || caption != kNoFile;
    }
    if (QAction* trenn = action(QStringLiteral("mnuDataTrenn")))
        trenn->setVisible(any);
}

void VEK2::recentAdd(const QString& path)
{
    recentRefresh(); // the captions as stored
    QStringList entries;
    for (int i = 0; i < 5; ++i) {
        entries << recentEntry(action(QStringLiteral("mnuDataDatei_%1").arg(i)));
    }
    // A new path goes into the first free slot. When none is free, slot 0 drops out, the rest move
    // up by one and the new path takes slot 4: A,B,C,D,E becomes B,C,D,E,new. A path already in
    // the list is added a second time.
    int slot = entries.indexOf(kNoFile);
    if (slot < 0) {
        entries.removeFirst();
        entries << path;
        slot = 4;
    } else {
        entries[slot] = path;
    }
    for (int i = 0; i < 5; ++i) {
        if (QAction* a = action(QStringLiteral("mnuDataDatei_%1").arg(i)))
            setRecentEntry(a, entries[i]);
        // Slots still holding the marker are not written to the settings.
        if (entries[i] != kNoFile)
            Settings::RecentFile.set(entries[i], QString::number(i));
    }
}

void VEK2::recentClick(int index)
{
    QAction* a = action(QStringLiteral("mnuDataDatei_%1").arg(index));
    if (!a)
        return;
    const QString path = recentEntry(a);
    if (path.isEmpty() || path == kNoFile)
        return;
    // The file name starts after the last separator of either kind. For example, "C:\mods/a.d"
    // gives 7 and "a.d". With no separator, -1 gives the whole path.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    DateiOeffnen(path, path.mid(cut + 1));
}
