/*
 * Keeps the open script documents in a fixed array of records. Indexes 0..m_dateicount match the
 * list rows and the tab indexes one to one. Only the active document (m_active) lives in the
 * ScriptEditor. Every other record holds its text, and its Buffer keeps the editor document (undo
 * history) and the caret and view. The list's currentRowChanged drives activation and tab changes
 * are routed through the list, while insertions and removals block both widgets' signals so they
 * cannot re-enter. Opening, creating, saving and closing go through Prompts dialogs and TextFile,
 * and changes to the set emit documentsChanged.
 */
#include "documents/documentmanager.h"
#include "base/textfile.h"
#include "base/settings.h"

#include "widgets/prompts.h"
#include "base/textcodec.h"
#include "editor/scripteditor.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabBar>

namespace {

// Returned by record() for any index outside the array, so callers read an empty name, path and
// text instead of indexing out of range.
const DocumentManager::Document kEmpty;

QString saveTitle()
{
    return QStringLiteral("Datei speichern");
}

} // namespace

// Pairs of caption and pattern, each part separated by "|", handed to the Prompts file dialogs.
QString DocumentManager::scriptFilter()
{
    return QStringLiteral("Alle Scriptdateien (*.d)|*.d|Item Scriptdateien (IT_*.d)|it_*.d|"
                          "Dialog Scriptdateien (DIA_*.d)|DIA_*.d|Alle Dateien (*.*)|*.*");
}

DocumentManager::DocumentManager(QWidget* window, QListWidget* list, QTabBar* tabs, ScriptEditor* editor,
                                 QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_list(list)
    , m_tabs(tabs)
    , m_editor(editor)
{
    // Every slot exists from the start; m_dateicount marks the last one in use, or -1 when none
    // is.
    m_docs.resize(kRecords);
    m_buffers.resize(kRecords);
    connect(m_editor, &ScriptEditor::textChangedByUser, this, &DocumentManager::onEditorChanged);
    // When the editor closes, no buffer may keep one of its documents or views.
    connect(m_editor, &ScriptEditor::closing, this, [this] {
        for (Buffer& b : m_buffers)
            b = Buffer();
    });
    connect(m_list, &QListWidget::currentRowChanged, this, &DocumentManager::onListRowChanged);
    connect(m_tabs, &QTabBar::currentChanged, this, &DocumentManager::onTabChanged);
}

const DocumentManager::Document& DocumentManager::record(int index) const
{
    // Checks against the array size, not m_dateicount, so a free slot yields its empty default
    // record.
    return (index >= 0 && index < kRecords) ? m_docs[index] : kEmpty;
}

QString DocumentManager::documentText(int index) const
{
    // On activation the active record's text is cleared, so only the editor has the current text.
    if (index == m_active && index >= 0)
        return m_editor->wholeText();
    return record(index).text;
}

int DocumentManager::findOpen(const QString& path) const
{
    // Paths are compared as exact strings, so two spellings of one file are not found as the same
    // document.
    for (int i = m_dateicount; i >= 0; --i)
        if (m_docs[i].path == path)
            return i;
    return -1;
}

bool DocumentManager::hasSelection() const
{
    return m_list->currentRow() >= 0 && !m_list->selectedItems().isEmpty();
}

// ---------------------------------------------------------------- list, tabs, activation

void DocumentManager::refreshMark(int index)
{
    QListWidgetItem* item = m_list->item(index);
    if (!item)
        return;
    QString caption = item->text();
    // Keeps the "*" mark in step with the modified flag. For example, "a.d" becomes "*a.d" when
    // modified and goes back to "a.d" after a save; a caption already marked is left as it is.
    if (m_docs[index].modified && !caption.startsWith(u'*'))
        caption.prepend(u'*');
    else if (!m_docs[index].modified && caption.startsWith(u'*'))
        caption.remove(0, 1);
    item->setText(caption);
    setTabCaption(index, caption);
    emit documentsChanged();
}

void DocumentManager::setTabCaption(int index, const QString& caption)
{
    // A tab reads "&" as the mark of a shortcut key: a name holding one is shown as it is.
    if (index >= 0 && index < m_tabs->count()) {
        QString shown = caption;
        shown.replace(u'&', QStringLiteral("&&"));
        // Setting a tab's text lays the whole strip out and paints it anew, even when the
        // text stays the same: every typed key came here.
        if (m_tabs->tabText(index) != shown)
            m_tabs->setTabText(index, shown);
    }
}

void DocumentManager::selectItem(int index)
{
    // Both a row that is already current and one that is not end in activate().
    if (index < 0 || index >= m_list->count())
        return;
    // setCurrentRow with the current row emits no currentRowChanged, so activation is called
    // directly.
    if (m_list->currentRow() == index) {
        m_list->item(index)->setSelected(true);
        activate(index);
    } else {
        m_list->setCurrentRow(index); // activates through currentRowChanged
    }
}

void DocumentManager::onListRowChanged(int row)
{
    if (row >= 0)
        activate(row);
}

void DocumentManager::onTabChanged(int index)
{
    // A tab click is routed through the list so that the list row stays what drives activation. A
    // tab that already matches the row does nothing.
    if (index >= 0 && index != m_list->currentRow()) {
        selectItem(index);
        m_editor->setFocus();
    }
}

// The order matters. The pending edit is flushed while the old document is still active, so its
// modified mark lands on it. The tab is moved with signals blocked, so onTabChanged does not come
// back here. The old view is stored before m_active changes. A first activation builds the editor
// document from the record's text. A later one reuses the saved document, keeping its undo
// history.
void DocumentManager::activate(int index)
{
    if (index < 0 || index > m_dateicount)
        return;
    if (index != m_active)
        m_editor->flushPendingChange(); // the active document's last edit marks it first
    refreshMark(index);
    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    if (index == m_active)
        return; // it is in the editor already
    // m_active can be -1, or stale after closing, when no document was shown; nothing is stored
    // then.
    if (m_active >= 0 && m_active <= m_dateicount)
        storeView();
    m_active = index;
    Buffer& b = m_buffers[index];
    if (b.doc) {
        m_editor->showDocument(*b.doc);
        m_editor->restoreViewState(b.view);
    } else {
        m_editor->showNewDocument();
        m_editor->setWholeText(m_docs[index].text);
        b.doc = m_editor->document();
    }
    m_docs[index].text.clear(); // the editor holds it now
    applyLanguage(m_docs[index].name);
    emit documentsChanged();
}

void DocumentManager::storeView()
{
    // The record keeps the text of a document that is not shown; its buffer keeps the
    // undo history, and where caret and view stood.
    m_docs[m_active].text = m_editor->wholeText();
    m_buffers[m_active].doc = m_editor->document();
    m_buffers[m_active].view = m_editor->viewState();
}

void DocumentManager::applyLanguage(const QString& name)
{
    // Names shorter than four characters, and a missing hook, leave the editor's language as it
    // is. For example, "x.ini" and "X.INI" pass true, and "it_a.d" passes false.
    if (name.size() < 4 || !languageHook)
        return;
    languageHook(m_editor, name.right(4).compare(QLatin1String(".INI"), Qt::CaseInsensitive) == 0);
}

void DocumentManager::clearEditor()
{
    m_editor->showNewDocument();
}

// Takes the next free slot. Callers check for room first: dateiOeffnen compares against
// kLastIndex, and the others call canCreate. Both widgets' signals are blocked so the inserted row
// does not activate it; callers then selectItem the returned index themselves.
int DocumentManager::appendRecord(const QString& name, const QString& path, bool modified, const QString& text)
{
    ++m_dateicount;
    Document& d = m_docs[m_dateicount];
    d.name = name;
    d.path = path;
    d.modified = modified;
    d.text = text;
    m_buffers[m_dateicount] = Buffer();
    m_projectChanged = true;
    {
        const QSignalBlocker b1(m_list);
        const QSignalBlocker b2(m_tabs);
        m_list->insertItem(m_dateicount, name);
        m_tabs->insertTab(m_dateicount, QString());
        setTabCaption(m_dateicount, name);
    }
    emit documentsChanged();
    return m_dateicount;
}

// ---------------------------------------------------------------- public operations

int DocumentManager::dateiOeffnen(const QString& path, const QString& name)
{
    const QFileInfo fi(path);
    // The name the file system reports for the path must be the given one; a missing
    // file or a folder reports none and is not opened.
    if (!fi.isFile() || fi.fileName() != name)
        return -1;
    const int open = findOpen(path);
    if (open >= 0) {
        selectItem(open);
        return open;
    }
    // All records are in use.
    if (m_dateicount >= kLastIndex)
        return -1;
    QString text;
    QString error;
    const TextFile::Result r = TextFile::read(path, &text, &error);
    if (r != TextFile::Result::Ok) {
        QString why;
        // The limit is shown in whole megabytes by integer division; for example, 20971520 bytes
        // shows as 20.
        if (r == TextFile::Result::TooLarge)
            why = tr("Die Datei ist zu groß (mehr als %1 MB).").arg(TextFile::kMaxDocumentSize / (1024 * 1024));
        else
            why = error.isEmpty() ? tr("Die Datei kann nicht gelesen werden.") : error;
        Prompts::instance().message(m_window, tr("Die Datei konnte nicht geöffnet werden:") + u'\n' + path + u'\n' + why,
                                    {}, Prompts::Icon::Critical);
        return -1;
    }
    const int index = appendRecord(name, path, false, text);
    // Remembered so the next file dialog opens in this folder.
    m_lastFolder = fi.absolutePath();
    selectItem(index);
    return index;
}

QString DocumentManager::getDateien(int index, int item) const
{
    // Item 0 is the path and item 1 the name; any other item, or a bad index, gives an empty
    // string.
    if (item == 0)
        return record(index).path;
    if (item == 1)
        return record(index).name;
    return {};
}

void DocumentManager::setDateien(int index, const QString& name, const QString& path)
{
    // Only the array bounds are checked. The list caption and tab are not updated here, and the
    // modified flag is reset.
    if (index < 0 || index >= kRecords)
        return;
    m_docs[index].name = name;
    m_docs[index].path = path;
    m_docs[index].modified = false;
    emit documentsChanged();
}

QString DocumentManager::dialogFolder() const
{
    if (!m_lastFolder.isEmpty())
        return m_lastFolder;
    // Before the first file: the folder of the scanned source list, where the scripts are.
    const QString list = Settings::ScanSourceList.value();
    // The folder is used only while it exists; otherwise the dialog gets no starting folder.
    if (!list.isEmpty()) {
        const QFileInfo fi(list);
        if (fi.absoluteDir().exists())
            return fi.absolutePath();
    }
    return {};
}

void DocumentManager::neu()
{
    if (!canCreate())
        return;
    Prompts::FileRequest req;
    req.title = tr("Neu");
    req.filter = scriptFilter();
    req.directory = dialogFolder();
    const QString path = Prompts::instance().saveFile(m_window, req);
    if (path.isEmpty())
        return;
    // The empty file is written first, so a document never stands for a file that
    // could not be created.
    QString error;
    if (TextFile::write(path, QString(), false, &error) != TextFile::Result::Ok) {
        Prompts::instance().message(m_window, tr("Die Datei konnte nicht angelegt werden:") + u'\n' + path + u'\n' + error,
                                    saveTitle(), Prompts::Icon::Critical);
        return;
    }
    const QFileInfo fi(path);
    m_lastFolder = fi.absolutePath();
    const int index = appendRecord(fi.fileName(), path, false, QString());
    selectItem(index);
    m_editor->setFocus();
}

void DocumentManager::oeffnen()
{
    if (!canCreate())
        return;
    Prompts::FileRequest req;
    req.title = tr("Öffnen");
    req.filter = scriptFilter();
    req.directory = dialogFolder();
    const QString path = Prompts::instance().openFile(m_window, req);
    if (path.isEmpty())
        return;
    const QFileInfo fi(path);
    // A folder would make dateiOeffnen return -1 without a message, so it is reported here.
    if (fi.isDir()) {
        Prompts::instance().message(m_window, tr("Das ist ein Ordner, keine Datei:") + u'\n' + path, {},
                                    Prompts::Icon::Exclamation);
        return;
    }
    if (dateiOeffnen(path, fi.fileName()) >= 0)
        m_editor->setFocus(); // typing goes on in the opened text
}

// Reloads the active document from disk. The file is read before anything is asked, so a failed
// read never asks about losing edits.
void DocumentManager::neuLaden()
{
    if (m_active < 0)
        return;
    const int index = m_active;
    const Document& d = m_docs[index];
    if (d.path.isEmpty()) {
        Prompts::instance().message(m_window,
                                    tr("\"%1\" wurde noch nie gespeichert und kann nicht neu geladen werden.").arg(d.name),
                                    tr("Datei neu laden"), Prompts::Icon::Information);
        return;
    }
    QString text;
    QString error;
    if (TextFile::read(d.path, &text, &error) != TextFile::Result::Ok) {
        Prompts::instance().message(m_window,
                                    tr("Die Datei konnte nicht neu geladen werden:") + u'\n' + d.path
                                        + (error.isEmpty() ? QString() : u'\n' + error),
                                    tr("Datei neu laden"), Prompts::Icon::Critical);
        return;
    }
    if (d.modified) {
        const Prompts::Answer a = Prompts::instance().message(
            m_window,
            tr("%1 wurde geändert.").arg(d.name) + u'\n'
                + tr("Beim neu Laden gehen die Änderungen verloren. Soll die Datei trotzdem neu geladen werden?"),
            tr("Datei neu laden"), Prompts::Icon::Exclamation, Prompts::Buttons::YesNo);
        if (a != Prompts::Answer::Yes)
            return;
    }
    // One step of the undo history, so that Rückgängig brings the edits back.
    m_editor->replaceWholeTextUndoable(text);
    // The text on disk is now what the editor holds, so the "*" mark goes.
    m_docs[index].modified = false;
    refreshMark(index);
}

// Writes the text of any record, active or not, as Windows-1252. False with an empty *why means
// the user declined to replace characters; false with a message means the write failed.
bool DocumentManager::writeDocument(int index, const QString& path, QString* why)
{
    const QString text = documentText(index);
    QString error;
    TextFile::Result r = TextFile::write(path, text, false, &error);
    if (r == TextFile::Result::Unencodable) {
        const QString chars = TextCodec::unencodableChars(text).left(20);
        const Prompts::Answer a = Prompts::instance().message(
            m_window,
            tr("Die Datei \"%1\" enthält Zeichen, die in einer Scriptdatei (Windows-1252) nicht gespeichert werden "
               "können:")
                    .arg(m_docs[index].name)
                + u'\n' + chars + u'\n'
                + tr("Sollen diese Zeichen beim Speichern durch \"?\" ersetzt werden?") + u'\n'
                + tr("(Nein: die Datei wird nicht gespeichert.)"),
            saveTitle(), Prompts::Icon::Exclamation, Prompts::Buttons::YesNo);
        if (a != Prompts::Answer::Yes) {
            why->clear();
            return false;
        }
        // The second write replaces the characters that cannot be encoded with "?".
        r = TextFile::write(path, text, true, &error);
    }
    if (r != TextFile::Result::Ok) {
        if (error.isEmpty() && r == TextFile::Result::NotAFile)
            error = tr("Unter diesem Namen steht ein Ordner.");
        if (error.isEmpty())
            error = tr("Die Datei kann nicht geschrieben werden.");
        *why = error;
        return false;
    }
    return true;
}

// A document without a path goes to Save As. The document is selected so the user sees which text
// the prompts are about, and the row that was current before is selected again on every path out.
// A row of -1 selects nothing.
bool DocumentManager::saveDocument(int index)
{
    if (index < 0 || index > m_dateicount)
        return false;
    if (m_docs[index].path.isEmpty())
        return saveDocumentAs(index);
    const int remembered = m_list->currentRow();
    selectItem(index);
    Document& d = m_docs[index];
    QString why;
    if (!writeDocument(index, d.path, &why)) {
        // An empty reason means the user declined, so no error is shown.
        if (why.isEmpty()) { // the user chose not to save
            selectItem(remembered);
            return false;
        }
        // A read-only or vanished target: say why, and offer another name.
        const Prompts::Answer a = Prompts::instance().message(
            m_window,
            tr("Die Datei konnte nicht gespeichert werden:") + u'\n' + d.path + u'\n' + why + u'\n'
                + tr("Die Datei auf der Festplatte ist unverändert.") + u'\n' + u'\n'
                + tr("Soll sie unter einem anderen Namen gespeichert werden (Speichern unter…)?"),
            saveTitle(), Prompts::Icon::Critical, Prompts::Buttons::YesNo);
        if (a == Prompts::Answer::Yes && saveDocumentAs(index)) {
            selectItem(remembered);
            return true;
        }
        selectItem(remembered);
        return false;
    }
    d.modified = false;
    refreshMark(index);
    selectItem(remembered);
    emit documentSaved(d.path);
    return true;
}

bool DocumentManager::saveDocumentAs(int index)
{
    if (index < 0 || index > m_dateicount)
        return false;
    const int remembered = m_list->currentRow();
    selectItem(index);
    Document& d = m_docs[index];
    Prompts::FileRequest req;
    req.title = tr("Speichern unter");
    req.filter = scriptFilter();
    // The dialog starts at the document's own folder, or at dialogFolder for an untitled one. A
    // leading "*" is stripped, so "*Neu.ini" is offered as "Neu.ini".
    req.directory = d.path.isEmpty() ? dialogFolder() : QFileInfo(d.path).absolutePath();
    req.fileName = d.name.startsWith(u'*') ? d.name.mid(1) : d.name;
    // Asks again until a write succeeds or the dialog is cancelled. A cancel returns with the
    // document still selected.
    for (;;) {
        const QString path = Prompts::instance().saveFile(m_window, req);
        if (path.isEmpty())
            return false; // document i stays active
        // Another open document of that path would overwrite this one at its next save.
        const int other = findOpen(path);
        if (other >= 0 && other != index) {
            Prompts::instance().message(
                m_window,
                tr("Die Datei ist schon als anderes Dokument geöffnet:") + u'\n' + path + u'\n'
                    + tr("Bitte schließe es zuerst oder wähle einen anderen Namen."),
                saveTitle(), Prompts::Icon::Exclamation);
            continue;
        }
        QString why;
        if (!writeDocument(index, path, &why)) {
            if (why.isEmpty()) {
                selectItem(remembered);
                return false;
            }
            Prompts::instance().message(m_window,
                                        tr("Die Datei konnte nicht gespeichert werden:") + u'\n' + path + u'\n' + why,
                                        saveTitle(), Prompts::Icon::Critical);
            // After a failed write the next dialog starts at the path that failed.
            req.directory = QFileInfo(path).absolutePath();
            req.fileName = QFileInfo(path).fileName();
            continue;
        }
        d.path = path;
        d.name = QFileInfo(path).fileName();
        d.modified = false;
        m_lastFolder = QFileInfo(path).absolutePath();
        // The plain name is set first; refreshMark then adds "*" only if the document is still
        // modified, which it is not here.
        if (QListWidgetItem* item = m_list->item(index))
            item->setText(d.name);
        refreshMark(index);
        // A new suffix can switch the editor's language, but only for the document shown.
        if (index == m_active)
            applyLanguage(d.name);
        selectItem(remembered);
        emit documentSaved(d.path);
        return true;
    }
}

bool DocumentManager::speichernUnter()
{
    if (m_active < 0) {
        Prompts::instance().message(m_window, tr("Es ist keine Datei geöffnet, die gespeichert werden könnte."),
                                    saveTitle(), Prompts::Icon::Information);
        return false;
    }
    const int i = m_active;
    if (!saveDocumentAs(i))
        return false;
    // saveDocumentAs selects the row that was current before; the saved document is shown again
    // here.
    selectItem(i);
    return true;
}

void DocumentManager::speichern()
{
    const int i = m_active;
    if (i < 0) {
        Prompts::instance().message(m_window, tr("Es ist keine Datei geöffnet, die gespeichert werden könnte."),
                                    saveTitle(), Prompts::Icon::Information);
        return;
    }
    if (!saveDocument(i))
        return;
    // The caption is rebuilt from the name, which drops a "*" the name itself may carry.
    if (QListWidgetItem* item = m_list->item(i))
        item->setText(m_docs[i].name);
    setTabCaption(i, m_docs[i].name);
    selectItem(i);
}

void DocumentManager::alleSpeichern()
{
    const int active = m_active;
    const int n = m_list->count();
    // Each row is saved in turn. Untitled ones open Save As, and each save selects and then
    // restores, so the active document is selected again at the end.
    for (int i = 0; i < n; ++i)
        saveDocument(i);
    selectItem(active);
}

void DocumentManager::schliessen()
{
    if (m_active >= 0)
        closeDocumentAsking(m_active);
}

DocumentManager::SaveAnswer DocumentManager::askToSave(int index)
{
    // Unmodified documents, and indexes not in use, are closed without a prompt.
    if (index < 0 || index > m_dateicount || !m_docs[index].modified)
        return SaveAnswer::Discarded;
    const Document& d = m_docs[index];
    const Prompts::Answer a = Prompts::instance().message(
        m_window, d.name + QStringLiteral(" wurde geändert. Soll sie hier:\n") + d.path + QStringLiteral("\ngespeichert werden?"),
        saveTitle(), Prompts::Icon::Exclamation, Prompts::Buttons::YesNoCancel);
    if (a == Prompts::Answer::Yes)
        return saveDocument(index) ? SaveAnswer::Saved : SaveAnswer::Cancelled;
    if (a == Prompts::Answer::No)
        return SaveAnswer::Discarded;
    return SaveAnswer::Cancelled;
}

bool DocumentManager::closeDocumentAsking(int a)
{
    if (a < 0 || a > m_dateicount)
        return false;
    if (askToSave(a) == SaveAnswer::Cancelled)
        return false;
    closeDocument(a);
    return true;
}

void DocumentManager::closeDocument(int a)
{
    if (a < 0 || a > m_dateicount)
        return;
    // The last edit is flushed before anything moves, so it marks the document it belongs to.
    m_editor->flushPendingChange();
    const int count = m_list->count();
    // Before removal, the selection moves to the next row, or to the previous one when the last
    // row closes. For example, with 3 rows and row 1 current, row 2 is activated; after
    // takeItem(1) it becomes row 1. This matches the records shifted down below.
    if (m_list->currentRow() == a) {
        if (a == count - 1) {
            // Closing the only document leaves nothing to show; m_active is cleared without
            // storing its view.
            if (count == 1)
                m_active = -1;
            else
                selectItem(a - 1);
        } else {
            selectItem(a + 1);
        }
    }
    {
        const QSignalBlocker b1(m_list);
        const QSignalBlocker b2(m_tabs);
        delete m_list->takeItem(a);
        m_tabs->removeTab(a);
    }
    const int sel = m_list->count() > 0 ? m_list->currentRow() : -1;
    if (sel < 0) {
        clearEditor();
        m_active = -1;
    } else {
        const QSignalBlocker b(m_tabs);
        m_tabs->setCurrentIndex(sel);
        m_list->item(sel)->setSelected(true);
        m_active = sel;
    }
    // Records after the closed one shift down by one, keeping index i equal to list row i. The
    // last slot is reset so it holds no stale text or buffer.
    for (int i = a; i < kLastIndex; ++i) {
        m_docs[i] = std::move(m_docs[i + 1]);
        m_buffers[i] = std::move(m_buffers[i + 1]);
    }
    m_docs[kLastIndex] = Document();
    m_buffers[kLastIndex] = Buffer();
    --m_dateicount;
    m_projectChanged = true;
    emit documentsChanged();
}

void DocumentManager::alleSchliessen()
{
    // Every changed document is asked about first, in order; those kept open stay.
    QList<bool> keep;
    for (int i = 0; i <= m_dateicount; ++i)
        keep << (askToSave(i) == SaveAnswer::Cancelled);
    if (!keep.contains(true)) {
        closeAllWithoutAsking();
        return;
    }
    // Closing from the highest index down keeps the lower indexes in `keep` pointing at the same
    // documents.
    for (int i = m_dateicount; i >= 0; --i)
        if (!keep.value(i))
            closeDocument(i);
}

// Drops every document without prompts and without saving. Widget signals are blocked, so clearing
// the list activates nothing.
void DocumentManager::closeAllWithoutAsking()
{
    {
        const QSignalBlocker b1(m_list);
        const QSignalBlocker b2(m_tabs);
        m_list->clear();
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
    }
    for (int i = 0; i <= m_dateicount; ++i) {
        m_docs[i] = Document();
        m_buffers[i] = Buffer();
    }
    clearEditor();
    m_active = -1;
    m_dateicount = -1;
    m_projectChanged = true;
    emit documentsChanged();
}

void DocumentManager::newIniDocument(const QString& text)
{
    if (!canCreate())
        return;
    // The name already begins with "*", so refreshMark adds no second one. With no path, the first
    // save goes to Save As.
    const int index = appendRecord(QStringLiteral("*Neu.ini"), QString(), true, text);
    selectItem(index);
}

void DocumentManager::insertAtCaret(const QString& text, bool stepPast)
{
    m_editor->setSelText(text);
    if (stepPast) {
        // With stepPast the caret is set to selStart plus the inserted text's length, with an
        // empty selection.
        const int p = m_editor->selStart() + int(text.size());
        m_editor->setSelStart(p);
        m_editor->setSelEnd(p);
    }
}

void DocumentManager::onEditorChanged()
{
    // Typing into the empty editor, when no document is active, adopts the editor's text as a new
    // untitled document.
    if (m_active < 0) {
        if (!canCreate())
            return;
        // Typing into the empty editor makes the untitled document; its text is the
        // editor's, which stays where it is.
        const int index = appendRecord(QStringLiteral("Neue Datei"), QString(), false, QString());
        // m_active is set before selectItem, so activate finds the document already active. It
        // returns before replacing the editor's text with the empty record.
        m_active = index;
        m_buffers[index].doc = m_editor->document();
        selectItem(index);
    }
    m_docs[m_active].modified = true;
    refreshMark(m_active);
}
