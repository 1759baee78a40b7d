#include "documents/documentmanager.h"
#include "base/textfile.h"

#include "widgets/prompts.h"
#include "base/textcodec.h"
#include "editor/scripteditor.h"

#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabBar>

namespace {

const DocumentManager::Document kEmpty;

QString saveTitle()
{
    return QStringLiteral("Datei speichern");
}

} // namespace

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
    m_docs.resize(kRecords);
    connect(m_editor, &ScriptEditor::textChangedByUser, this, &DocumentManager::onEditorChanged);
    connect(m_list, &QListWidget::currentRowChanged, this, &DocumentManager::onListRowChanged);
    connect(m_tabs, &QTabBar::currentChanged, this, &DocumentManager::onTabChanged);
}

const DocumentManager::Document& DocumentManager::record(int index) const
{
    return (index >= 0 && index < kRecords) ? m_docs[index] : kEmpty;
}

QString DocumentManager::documentText(int index) const
{
    if (index == m_active && index >= 0)
        return m_editor->wholeText();
    return record(index).text;
}

int DocumentManager::findOpen(const QString& path) const
{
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
    if (m_docs[index].modified && !caption.startsWith(u'*'))
        caption.prepend(u'*');
    else if (!m_docs[index].modified && caption.startsWith(u'*'))
        caption.remove(0, 1);
    item->setText(caption);
    if (index < m_tabs->count())
        m_tabs->setTabText(index, caption);
}

void DocumentManager::selectItem(int index)
{
    if (index < 0 || index >= m_list->count())
        return;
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
    if (index >= 0 && index != m_list->currentRow())
        selectItem(index);
}

void DocumentManager::activate(int index)
{
    if (index < 0 || index > m_dateicount)
        return;
    refreshMark(index);
    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    if (index == m_active)
        return; // its text is in the editor already
    if (m_active >= 0 && m_active <= m_dateicount)
        m_docs[m_active].text = m_editor->wholeText();
    m_active = index;
    m_editor->setWholeText(m_docs[index].text);
    m_docs[index].text.clear(); // the editor holds it now
    applyLanguage(m_docs[index].name);
}

void DocumentManager::applyLanguage(const QString& name)
{
    if (name.size() < 4 || !languageHook)
        return;
    languageHook(m_editor, name.right(4).compare(QLatin1String(".INI"), Qt::CaseInsensitive) == 0);
}

void DocumentManager::clearEditor()
{
    m_editor->setWholeText(QString());
}

int DocumentManager::appendRecord(const QString& name, const QString& path, bool modified, const QString& text)
{
    ++m_dateicount;
    Document& d = m_docs[m_dateicount];
    d.name = name;
    d.path = path;
    d.modified = modified;
    d.text = text;
    m_projectChanged = true;
    const QSignalBlocker b1(m_list);
    const QSignalBlocker b2(m_tabs);
    m_list->insertItem(m_dateicount, name);
    m_tabs->insertTab(m_dateicount, name);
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
    if (m_dateicount >= kLastIndex)
        return -1;
    QString text;
    QString error;
    const TextFile::Result r = TextFile::read(path, &text, &error);
    if (r != TextFile::Result::Ok) {
        QString why;
        if (r == TextFile::Result::TooLarge)
            why = tr("Die Datei ist zu groß (mehr als %1 MB).").arg(TextFile::kMaxDocumentSize / (1024 * 1024));
        else
            why = error.isEmpty() ? tr("Die Datei kann nicht gelesen werden.") : error;
        Prompts::instance().message(m_window, tr("Die Datei konnte nicht geöffnet werden:") + u'\n' + path + u'\n' + why,
                                    {}, Prompts::Icon::Critical);
        return -1;
    }
    const int index = appendRecord(name, path, false, text);
    m_lastFolder = fi.absolutePath();
    selectItem(index);
    return index;
}

QString DocumentManager::getDateien(int index, int item) const
{
    if (item == 0)
        return record(index).path;
    if (item == 1)
        return record(index).name;
    return {};
}

void DocumentManager::setDateien(int index, const QString& name, const QString& path)
{
    if (index < 0 || index >= kRecords)
        return;
    m_docs[index].name = name;
    m_docs[index].path = path;
    m_docs[index].modified = false;
}

void DocumentManager::neu()
{
    if (!canCreate())
        return;
    Prompts::FileRequest req;
    req.title = tr("Neu");
    req.filter = scriptFilter();
    req.directory = m_lastFolder;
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
}

void DocumentManager::oeffnen()
{
    if (!canCreate())
        return;
    Prompts::FileRequest req;
    req.title = tr("Öffnen");
    req.filter = scriptFilter();
    req.directory = m_lastFolder;
    const QString path = Prompts::instance().openFile(m_window, req);
    if (path.isEmpty())
        return;
    const QFileInfo fi(path);
    if (fi.isDir()) {
        Prompts::instance().message(m_window, tr("Das ist ein Ordner, keine Datei:") + u'\n' + path, {},
                                    Prompts::Icon::Exclamation);
        return;
    }
    dateiOeffnen(path, fi.fileName());
}

void DocumentManager::neuLaden()
{
    if (m_active < 0)
        return;
    const QString path = m_docs[m_active].path;
    if (path.isEmpty())
        return;
    QString text;
    QString error;
    if (TextFile::read(path, &text, &error) != TextFile::Result::Ok) {
        Prompts::instance().message(m_window, tr("Die Datei konnte nicht neu geladen werden:") + u'\n' + path, {},
                                    Prompts::Icon::Critical);
        return;
    }
    m_editor->setWholeText(text);
}

bool DocumentManager::writeDocument(int index, const QString& path)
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
        if (a != Prompts::Answer::Yes)
            return false;
        r = TextFile::write(path, text, true, &error);
    }
    if (r != TextFile::Result::Ok) {
        if (error.isEmpty() && r == TextFile::Result::NotAFile)
            error = tr("Unter diesem Namen steht ein Ordner.");
        Prompts::instance().message(m_window,
                                    tr("Die Datei konnte nicht gespeichert werden:") + u'\n' + path + u'\n' + error
                                        + u'\n' + tr("Die Datei auf der Festplatte ist unverändert."),
                                    saveTitle(), Prompts::Icon::Critical);
        return false;
    }
    return true;
}

bool DocumentManager::saveDocument(int index)
{
    if (index < 0 || index > m_dateicount)
        return false;
    const int remembered = m_list->currentRow();
    selectItem(index);
    Document& d = m_docs[index];
    if (d.path.isEmpty()) {
        Prompts::FileRequest req;
        req.title = tr("Speichern unter");
        req.filter = scriptFilter();
        req.directory = m_lastFolder;
        req.fileName = d.name.startsWith(u'*') ? d.name.mid(1) : d.name;
        const QString path = Prompts::instance().saveFile(m_window, req);
        if (path.isEmpty())
            return false; // document i stays active
        if (!writeDocument(index, path)) {
            selectItem(remembered);
            return false;
        }
        d.path = path;
        d.name = QFileInfo(path).fileName();
        m_lastFolder = QFileInfo(path).absolutePath();
        QListWidgetItem* item = m_list->item(index);
        item->setText(d.modified ? u'*' + d.name : d.name);
    } else if (!writeDocument(index, d.path)) {
        selectItem(remembered);
        return false;
    }
    d.modified = false;
    refreshMark(index);
    selectItem(remembered);
    emit documentSaved(d.path);
    return true;
}

void DocumentManager::speichern()
{
    const int i = m_active;
    if (i < 0)
        return;
    if (!saveDocument(i))
        return;
    if (QListWidgetItem* item = m_list->item(i))
        item->setText(m_docs[i].name);
    m_tabs->setTabText(i, m_docs[i].name);
    selectItem(i);
}

void DocumentManager::alleSpeichern()
{
    const int active = m_active;
    const int n = m_list->count();
    for (int i = 0; i < n; ++i)
        saveDocument(i);
    selectItem(active);
}

void DocumentManager::schliessen()
{
    if (m_active >= 0)
        closeDocument(m_active);
}

void DocumentManager::closeDocument(int a)
{
    if (a < 0 || a > m_dateicount)
        return;
    const int count = m_list->count();
    if (m_list->currentRow() == a) {
        if (a == count - 1) {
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
    for (int i = a; i < kLastIndex; ++i)
        m_docs[i] = std::move(m_docs[i + 1]);
    m_docs[kLastIndex] = Document();
    --m_dateicount;
    m_projectChanged = true;
}

void DocumentManager::alleSchliessen()
{
    {
        const QSignalBlocker b1(m_list);
        const QSignalBlocker b2(m_tabs);
        m_list->clear();
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
    }
    for (int i = 0; i <= m_dateicount; ++i)
        m_docs[i] = Document();
    clearEditor();
    m_active = -1;
    m_dateicount = -1;
    m_projectChanged = true;
}

void DocumentManager::newIniDocument(const QString& text)
{
    if (!canCreate())
        return;
    const int index = appendRecord(QStringLiteral("*Neu.ini"), QString(), true, text);
    selectItem(index);
}

void DocumentManager::insertAtCaret(const QString& text, bool stepPast)
{
    m_editor->setSelText(text);
    if (stepPast) {
        const int p = m_editor->selStart() + int(text.size());
        m_editor->setSelStart(p);
        m_editor->setSelEnd(p);
    }
}

void DocumentManager::onEditorChanged()
{
    if (m_active < 0) {
        if (!canCreate())
            return;
        // Typing into the empty editor makes the untitled document; its text is the
        // editor's, which stays where it is.
        const int index = appendRecord(QStringLiteral("Neue Datei"), QString(), false, QString());
        m_active = index;
        selectItem(index);
    }
    m_docs[m_active].modified = true;
    refreshMark(m_active);
}
