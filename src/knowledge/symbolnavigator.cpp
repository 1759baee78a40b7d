/*
 * Ties the script editor and the document manager to the symbol index kept by SymbolService. It
 * keeps the active document's parsed results current, resolves the name at the caret or under the
 * mouse, and drives go to definition, references, the symbol box, renaming, hover text and a
 * back/forward history of places. Edits only set m_dirty and restart a pause timer; activeFile()
 * later hands the editor text to the service before any lookup. m_busy keeps the timer, tick(),
 * refreshOutline() and dwell from running while a command is in progress. Commands that depend on
 * other files first ask the service to reread changed files, compare its generation before and
 * after, and resolve again when it moved.
 */
#include "knowledge/symbolnavigator.h"

#include "widgets/prompts.h"
#include "base/settings.h"
#include "documents/documentmanager.h"
#include "base/textcodec.h"
#include "editor/scripteditor.h"
#include "knowledge/daedalustokenizer.h"
#include "knowledge/gehezusymbol.h"
#include "knowledge/gliederung.h"
#include "knowledge/symbolrename.h"
#include "knowledge/symbolservice.h"
#include "knowledge/umbenennen.h"
#include "knowledge/verweisliste.h"

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolTip>
#include <Qsci/qsciscintillabase.h>

using namespace Symbols;

namespace {

// kPauseMs is how long typing must rest before the active text is parsed again. kDwellMs is handed
// to Scintilla as the mouse dwell time for hover text. kMaxPlaces caps the back history; the
// oldest place is dropped first.
constexpr int kPauseMs = 400;
constexpr int kDwellMs = 500;
constexpr size_t kMaxPlaces = 100;

// Wraps a name in the quotation marks U+201E and U+201C used in the messages shown to the user.
QString quoted(const QString& s)
{
    return QStringLiteral("\u201E") + s + QStringLiteral("\u201C");
}

// Documents that belong to the tree: scripts with a file.
bool isScript(const QString& path)
{
    // Only the extension decides, without regard to case, so "A.D" counts. An empty path, as an
    // untitled document has, never counts, so such documents are parsed on their own in
    // activeFile().
    return path.endsWith(QLatin1String(".d"), Qt::CaseInsensitive);
}

} // namespace

// Builds both docks (hidden at first) and the symbol box, then wires the signals. The editor hooks
// and the viewport event filter are installed only when an editor exists at this point;
// eventFilter() acts only when m_editor was set here.
SymbolNavigator::SymbolNavigator(QMainWindow* window, DocumentManager* documents, Hooks hooks, SymbolService* service,
                                 QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_docs(documents)
    , m_hooks(std::move(hooks))
    , m_service(service)
{
    setObjectName(QStringLiteral("SymbolNavigator"));

    m_gliederung = new Gliederung;
    m_outlineDock = new QDockWidget(tr("Gliederung"), window);
    m_outlineDock->setObjectName(QStringLiteral("Gliederung"));
    m_outlineDock->setWidget(m_gliederung);
    window->addDockWidget(Qt::RightDockWidgetArea, m_outlineDock);
    m_outlineDock->hide();

    m_verweise = new Verweisliste;
    m_refsDock = new QDockWidget(tr("Verweise"), window);
    m_refsDock->setObjectName(QStringLiteral("Verweise"));
    m_refsDock->setWidget(m_verweise);
    window->addDockWidget(Qt::BottomDockWidgetArea, m_refsDock);
    m_refsDock->hide();

    m_symbolBox = new GeheZuSymbol(window);

    // Single shot, so each edit restarts it and it fires once, kPauseMs after the last keystroke.
    // When m_busy is set at that moment the work is skipped, not postponed.
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    connect(m_pause, &QTimer::timeout, this, [this] {
        if (m_busy)
            return;
        // Called even while the outline is hidden, so the index learns the typed text.
        activeFile();
        if (outlineVisible())
            refreshOutline();
    });

    // The outline reports only an offset within the active document. A non-script document gets an
    // empty path, which jumpTo() reads as "the active document itself".
    connect(m_gliederung, &Gliederung::jump, this, [this](quint32 offset, int length) {
        const int a = m_docs->activeIndex();
        if (a < 0)
            return;
        const QString path = m_docs->record(a).path;
        jumpTo(isScript(path) ? indexPath(path) : QString(), offset, length);
    });
    connect(m_verweise, &Verweisliste::openHit, this,
            [this](const QString& path, quint32 offset, int length) { jumpTo(path, offset, length); });
    connect(m_symbolBox, &GeheZuSymbol::chosen, this, [this](const QString& path, quint32 offset, int length) {
        // The file may have changed since the box was filled: look the name up again.
        SymbolIndex& index = m_service->ensureIndex();
        const int id = index.fileId(path);
        const FileSymbols* before = index.file(id);
        // The name's bytes are copied now, because the view into `before` is no longer usable once
        // the refresh below replaces that file's results.
        const QByteArray name = before ? QByteArray(before->view({offset, quint32(length)}).data(), length) : QByteArray();
        m_service->refreshChangedFiles({id});
        const FileSymbols* f = index.file(index.fileId(path));
        // Only when the refresh replaced the results is the name searched again: the first global
        // (scope < 0) or member with the same atom gives the new offset. When nothing matches, the
        // old offset is kept, and jumpTo() clamps it to the text length.
        if (f && f != before) {
            const quint32 atom = index.names().find(std::string_view(name.constData(), size_t(name.size())));
            for (const Symbol& s : f->symbols)
                if (s.atom == atom && (s.scope < 0 || s.kind == Kind::Member)) {
                    offset = s.name.start;
                    break;
                }
        }
        jumpTo(path, offset, length);
    });
    // The change is forwarded only while the main window is visible and the dock is docked.
    connect(m_outlineDock, &QDockWidget::visibilityChanged, this, [this](bool on) {
        if (on)
            refreshOutline();
        if (m_window->isVisible() && !m_outlineDock->isFloating())
            emit outlineVisibilityChanged(on);
    });

    // tick() is driven by a window timer found by its object name. Without such a timer tick()
    // never runs, and closed documents are not forgotten through it.
    if (QTimer* t = window->findChild<QTimer*>(QStringLiteral("Timer1")))
        connect(t, &QTimer::timeout, this, &SymbolNavigator::tick);
    // A new index makes the cached comparison in activeFile() worthless; m_dirty forces the active
    // text to be handed over again.
    connect(m_service, &SymbolService::indexReady, this, [this] {
        m_dirty = true;
        if (outlineVisible())
            refreshOutline();
    });

    if (ScriptEditor* e = editor()) {
        m_editor = e;
        connect(e, &ScriptEditor::textChangedByUser, this, &SymbolNavigator::textEdited);
        // Without a dwell time Scintilla sends no SCN_DWELLSTART, and onDwell() would never run.
        e->SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, kDwellMs);
        connect(e, &QsciScintillaBase::SCN_DWELLSTART, this, &SymbolNavigator::onDwell);
        connect(e, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
        // Mouse presses arrive at the viewport, not at the editor widget, so the filter is placed
        // there.
        e->viewport()->installEventFilter(this);
    }
    if (m_docs)
        connect(m_docs, &DocumentManager::documentSaved, this, [this](const QString& path) {
            m_service->fileSaved(path);
            m_dirty = true;
        });

    if (Settings::OutlineVisible.value())
        m_outlineDock->show();
}

SymbolNavigator::~SymbolNavigator() = default;

// ---------------------------------------------------------------- the active document

int SymbolNavigator::caretOffset() const
{
    // Scintilla reports its own position; toCharOffset() turns it into the character offset that
    // the rest of this code uses. Without an editor the answer is 0.
    ScriptEditor* e = editor();
    if (!e)
        return 0;
    return e->toCharOffset(e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
}

// Returns the active document's results, made current from its editor text, or nullptr when no
// document is active. A running background build is waited for first, so the lookups work against
// a finished index.
const FileSymbols* SymbolNavigator::activeFile()
{
    const int a = m_docs ? m_docs->activeIndex() : -1;
    if (a < 0)
        return nullptr;
    if (m_service->isBuilding())
        m_service->waitForBuild();
    SymbolIndex& index = m_service->ensureIndex();
    const QString path = m_docs->record(a).path;
    ScriptEditor* e = editor();
    const long length = e ? long(e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)) : -1;
    // A change is assumed when m_dirty is set, or when the active index, the path or the Scintilla
    // length differ from the last call. An edit that keeps the length is therefore caught only
    // through m_dirty.
    const bool changed = m_dirty || a != m_lastActive || path != m_lastPath || length != m_lastLength;
    m_dirty = false;
    m_lastActive = a;
    m_lastPath = path;
    m_lastLength = length;
    if (!isScript(path)) {
        // A document without a file, or no script (a source list, an INI file): read on
        // its own, it is no part of the tree.
        if (changed || !m_untitled)
            m_untitled = parseFile(index.names(), QString(), TextCodec::encode(m_docs->documentText(a)));
        return m_untitled.get();
    }
    const QString ip = indexPath(path);
    // The text is handed over even without a change when the index has no such file yet. The
    // result can still be nullptr if the service did not add it.
    if (changed || index.fileId(ip) < 0)
        m_service->documentText(ip, m_docs->documentText(a));
    return index.file(index.fileId(ip));
}

// Unlike hoverText(), this does not reject an occurrence that ends at the offset, so a caret just
// behind a name still finds that name. Negative offsets count as 0, and `name` is filled only when
// an occurrence is found.
Target SymbolNavigator::targetAt(int offset, QString* name)
{
    const FileSymbols* f = activeFile();
    if (!f)
        return {};
    const int occ = f->occurrenceAt(quint32(std::max(0, offset)));
    if (occ < 0)
        return {};
    const Occurrence& o = f->occurrences[size_t(occ)];
    if (name)
        *name = f->text({o.offset, o.length});
    return m_service->ensureIndex().resolve(*f, occ);
}

// `path` must already be an index path; each open document's path is cleaned the same way before
// the comparison, so different spellings of one file still match. An empty path never matches.
int SymbolNavigator::openIndexOf(const QString& path) const
{
    if (!m_docs || path.isEmpty())
        return -1;
    for (int i = 0; i <= m_docs->dateicount(); ++i)
        if (!m_docs->record(i).path.isEmpty() && indexPath(m_docs->record(i).path) == path)
            return i;
    return -1;
}

// Hands every open script's editor text, including unsaved edits, to the service, so that a rename
// plans against what the user sees.
void SymbolNavigator::syncOpenDocuments()
{
    for (int i = 0; i <= m_docs->dateicount(); ++i) {
        const QString path = m_docs->record(i).path;
        if (isScript(path))
            m_service->documentText(path, m_docs->documentText(i));
    }
}

// Only files mentioning the name can be affected, so only those are checked for changes on disk.
// Callers compare the generation before and after this call to learn whether anything was read
// again.
void SymbolNavigator::refreshFilesWith(quint32 atom)
{
    SymbolIndex& index = m_service->ensureIndex();
    m_service->refreshChangedFiles(index.filesWith(atom)); // a copy: reading files changes the lists
}

// Parsing waits for the pause timer or for the next command that calls activeFile().
void SymbolNavigator::textEdited()
{
    m_dirty = true;
    m_pause->start();
}

// When the document count changes, the open paths are collected and the service forgets the
// documents that are no longer open. When the active document changes, refreshOutline() records
// the new index and path through activeFile(). With the outline hidden they are recorded directly,
// so the switch is not seen again on every tick, while m_dirty still forces a fresh parse later.
void SymbolNavigator::tick()
{
    if (m_busy || !m_docs)
        return;
    const int count = m_docs->dateicount();
    if (count != m_lastCount) {
        m_lastCount = count;
        QSet<QString> open;
        for (int i = 0; i <= count; ++i)
            if (!m_docs->record(i).path.isEmpty())
                open.insert(indexPath(m_docs->record(i).path));
        m_service->forgetClosedDocuments([&open](const QString& p) { return open.contains(p); });
    }
    const int a = m_docs->activeIndex();
    const QString path = a >= 0 ? m_docs->record(a).path : QString();
    if (a != m_lastActive || path != m_lastPath) {
        m_dirty = true;
        if (outlineVisible()) {
            refreshOutline();
        } else {
            m_lastActive = a;
            m_lastPath = path;
        }
    }
}

// Skipped while a command runs, because activeFile() may reparse and replace results the command
// still holds.
void SymbolNavigator::refreshOutline()
{
    if (m_busy)
        return;
    const FileSymbols* f = activeFile();
    const int a = m_docs ? m_docs->activeIndex() : -1;
    m_gliederung->showFile(f, a >= 0 ? m_docs->record(a).name : QString());
}

void SymbolNavigator::setOutlineVisible(bool on)
{
    m_outlineDock->setVisible(on);
    // A docked outline narrower than 300 px is widened to 340 px. The choice is stored in the
    // settings and restored in the constructor.
    if (on && !m_outlineDock->isFloating() && m_outlineDock->width() < 300)
        m_window->resizeDocks({m_outlineDock}, {340}, Qt::Horizontal);
    Settings::OutlineVisible.set(on);
    if (on)
        refreshOutline();
}

bool SymbolNavigator::outlineVisible() const
{
    return m_outlineDock->isVisible();
}

// ---------------------------------------------------------------- places

void SymbolNavigator::hint(const QString& text)
{
    // The text is kept in m_lastHint even when no editor exists to show it. Otherwise it appears
    // for 4 seconds, one line height below the caret.
    m_lastHint = text;
    ScriptEditor* e = editor();
    if (!e)
        return;
    const long pos = e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int x = int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
    QToolTip::showText(e->viewport()->mapToGlobal(QPoint(x, y + e->fontMetrics().height())), text, e, {}, 4000);
}

// Only documents with a file can be places, since a place is found again by its path; untitled
// documents answer false.
bool SymbolNavigator::currentPlace(Place* p) const
{
    const int a = m_docs ? m_docs->activeIndex() : -1;
    if (a < 0 || m_docs->record(a).path.isEmpty())
        return false;
    p->path = indexPath(m_docs->record(a).path);
    p->offset = caretOffset();
    return true;
}

void SymbolNavigator::remember()
{
    Place p;
    if (!currentPlace(&p))
        return;
    // The same place twice in a row is not stored, so Back never stays where it is.
    if (!m_back.empty() && m_back.back().path == p.path && m_back.back().offset == p.offset)
        return;
    m_back.push_back(p);
    if (m_back.size() > kMaxPlaces)
        m_back.erase(m_back.begin());
    // A new jump starts a new branch of the history, so the old forward places are dropped.
    m_forward.clear();
}

// An empty path means the active untitled or non-script document, and works only while that
// document is active. Any other path is looked up among the open documents and otherwise opened
// through hooks.open. The selection is clamped to the text: offset 500 with length 10 in a
// 505-character text selects 500 to 505.
bool SymbolNavigator::jumpTo(const QString& path, quint32 offset, int length, bool rememberPlace)
{
    ScriptEditor* e = editor();
    if (!e || !m_docs)
        return false;
    const int a = m_docs->activeIndex();
    const bool untitled = path.isEmpty();
    const bool here = a >= 0
        && (untitled ? !isScript(m_docs->record(a).path)
                     : !m_docs->record(a).path.isEmpty() && indexPath(m_docs->record(a).path) == path);
    // Returning before remember() keeps a failed jump out of the history.
    if (untitled && !here)
        return false;
    if (rememberPlace)
        remember();
    if (!here) {
        // An open document is activated under the path it was opened with.
        const int j = openIndexOf(path);
        const QString p = j >= 0 ? m_docs->record(j).path : path;
        const QString n = j >= 0 ? m_docs->record(j).name : QFileInfo(path).fileName();
        // A failed open is reported only when the file is gone; any other failure returns false
        // silently.
        if (!m_hooks.open || m_hooks.open(p, n) < 0) {
            if (!QFileInfo(path).isFile())
                Prompts::instance().message(m_window, tr("Die Datei gibt es nicht mehr:") + u'\n' + path, {},
                                            Prompts::Icon::Exclamation);
            return false;
        }
        e = editor();
        // A document switch makes the next activeFile() parse the new text.
        m_dirty = true;
    }
    const int end = e->textLength();
    const int from = std::min(int(offset), end);
    e->setSelection(from, std::min(from + std::max(0, length), end));
    const long line = e->selectionLine();
    const long first = long(e->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const long shown = std::max(1L, long(e->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
    if (line < first || line >= first + shown - 1)
        e->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(std::max(0L, line - shown / 3)));
    e->setFocus();
    return true;
}

void SymbolNavigator::jumpToDeclaration(const DeclRef& d)
{
    // Selects the declared name itself, not the whole declaration.
    jumpTo(d.file->path, d.sym().name.start, int(d.sym().name.length));
}

void SymbolNavigator::back()
{
    if (m_back.empty()) {
        hint(tr("Es gibt keinen früheren Ort."));
        return;
    }
    // The current place goes onto the forward list first, and the jump passes rememberPlace =
    // false, so the two lists exchange exactly one place.
    const Place to = m_back.back();
    m_back.pop_back();
    Place here;
    if (currentPlace(&here))
        m_forward.push_back(here);
    jumpTo(to.path, quint32(to.offset), 0, false);
}

void SymbolNavigator::forward()
{
    if (m_forward.empty()) {
        hint(tr("Es gibt keinen späteren Ort."));
        return;
    }
    // Mirrors back(): the current place goes to the back list, and the jump does not remember it
    // again.
    const Place to = m_forward.back();
    m_forward.pop_back();
    Place here;
    if (currentPlace(&here))
        m_back.push_back(here);
    jumpTo(to.path, quint32(to.offset), 0, false);
}

// ---------------------------------------------------------------- commands

QString SymbolNavigator::describeTarget(const Target& t, const QString& name)
{
    // The caption for the reference list uses the first declaration's own spelling and kind; a
    // name declared nowhere is shown as typed, with a note that it is not declared.
    const std::vector<DeclRef> d = m_service->ensureIndex().declarations(t);
    if (d.empty())
        return quoted(name) + tr(" (nirgends deklariert)");
    return quoted(d.front().file->nameOf(d.front().symbol)) + QStringLiteral(" (") + kindCaption(d.front().sym().kind)
        + u')';
}

void SymbolNavigator::gotoDefinition()
{
    // m_busy stays set until return, including while the choice menu runs its own event loop, so
    // the pause timer, tick() and dwell do not reparse underneath the DeclRefs held here.
    QScopedValueRollback<bool> busy(m_busy, true);
    const FileSymbols* f = activeFile();
    if (!f) {
        hint(tr("Es ist kein Dokument geöffnet."));
        return;
    }
    QString name;
    const int offset = caretOffset();
    Target t = targetAt(offset, &name);
    if (!t.isValid()) {
        hint(tr("An der Schreibmarke steht kein Name."));
        return;
    }
    SymbolIndex& index = m_service->ensureIndex();
    std::vector<DeclRef> decls = index.declarations(t);
    // A declaring file changed on disk since it was read: read it again first.
    std::vector<int> ids;
    for (const DeclRef& d : decls)
        ids.push_back(index.idOf(d.file));
    const quint64 before = m_service->generation();
    m_service->refreshChangedFiles(ids);
    if (m_service->generation() != before) {
        // No name is asked for here, so `name` keeps the text found before the refresh.
        t = targetAt(offset);
        decls = index.declarations(t);
    }
    if (decls.empty()) {
        hint(tr("Keine Deklaration von %1 gefunden.").arg(quoted(name)));
        return;
    }
    // A single declaration is jumped to at once; several are offered as "file:line   signature"
    // with 1-based lines.
    if (decls.size() == 1) {
        jumpToDeclaration(decls.front());
        return;
    }
    QStringList choices;
    for (const DeclRef& d : decls)
        choices << QFileInfo(d.file->path).fileName() + u':' + QString::number(d.file->lineOf(d.sym().name.start) + 1)
                + QStringLiteral("   ") + d.file->signature(d.symbol);
    int k = -1;
    // hooks.choose is used when given. Otherwise a menu opens under the caret, and a dismissed
    // menu yields a null action whose indexOf() is -1.
    if (m_hooks.choose) {
        k = m_hooks.choose(choices);
    } else if (ScriptEditor* e = editor()) {
        QMenu menu(e);
        menu.setObjectName(QStringLiteral("DeklarationWahl"));
        menu.addSection(tr("%1 ist %2-mal deklariert").arg(quoted(name)).arg(decls.size()));
        QList<QAction*> actions;
        for (const QString& c : std::as_const(choices))
            actions << menu.addAction(c);
        const long pos = e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const int x = int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
        const int y = int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
        QAction* chosen = menu.exec(e->viewport()->mapToGlobal(QPoint(x, y + e->fontMetrics().height())));
        k = int(actions.indexOf(chosen));
    }
    // -1 or any answer out of range does nothing.
    if (k >= 0 && size_t(k) < decls.size())
        jumpToDeclaration(decls[size_t(k)]);
}

void SymbolNavigator::findReferences()
{
    // As in gotoDefinition(), m_busy keeps background parsing out while results are held.
    QScopedValueRollback<bool> busy(m_busy, true);
    if (!activeFile()) {
        hint(tr("Es ist kein Dokument geöffnet."));
        return;
    }
    QString name;
    const int offset = caretOffset();
    Target t = targetAt(offset, &name);
    if (!t.isValid()) {
        hint(tr("An der Schreibmarke steht kein Name."));
        return;
    }
    const quint64 before = m_service->generation();
    // Files mentioning the name that changed on disk are read again first; if any was, the target
    // is resolved again, because it may refer to replaced results.
    refreshFilesWith(t.atom);
    if (m_service->generation() != before)
        t = targetAt(offset);
    const std::vector<Reference> refs = m_service->ensureIndex().references(t);
    // The dock is shown and raised even when the list is empty.
    m_verweise->showHits(describeTarget(t, name), Verweisliste::hitsOf(refs));
    m_refsDock->show();
    m_refsDock->raise();
}

void SymbolNavigator::gotoSymbol()
{
    if (m_service->isBuilding())
        m_service->waitForBuild();
    SymbolIndex& index = m_service->ensureIndex();
    activeFile(); // the active document's names count as typed
    // The box's entries are rebuilt only when the index generation differs from the one they were
    // built from.
    if (m_symbolBoxGeneration != m_service->generation()) {
        m_symbolBox->setEntries(NameFilter::entriesOf(index));
        m_symbolBoxGeneration = m_service->generation();
    }
    const QRect g = m_window->geometry();
    // The box is centred horizontally over the window, 60 px below its top edge.
    m_symbolBox->move(g.x() + (g.width() - m_symbolBox->width()) / 2, g.y() + 60);
    m_symbolBox->showFiltered();
}

void SymbolNavigator::rename()
{
    // Held through the dialog's event loop as well, so nothing reparses while the plan is shown.
    QScopedValueRollback<bool> busy(m_busy, true);
    if (!m_docs || m_docs->activeIndex() < 0) {
        hint(tr("Es ist kein Dokument geöffnet."));
        return;
    }
    if (m_service->isBuilding())
        m_service->waitForBuild();
    // Every open document counts with the text in its editor.
    syncOpenDocuments();
    // The synced texts make the active document's cached state stale, so m_dirty forces it to be
    // handed over again.
    m_dirty = true;
    QString name;
    const int offset = caretOffset();
    Target t = targetAt(offset, &name);
    if (t.isValid()) {
        const quint64 before = m_service->generation();
        refreshFilesWith(t.atom);
        if (m_service->generation() != before)
            t = targetAt(offset);
    }
    SymbolIndex& index = m_service->ensureIndex();
    QString oldName;
    // renameRefusal() returns a message when the target may not be renamed, and otherwise fills
    // oldName. A caret on no name gets a message of its own.
    const QString refusal = t.isValid() ? renameRefusal(index, t, &oldName) : tr("An der Schreibmarke steht kein Name.");
    if (!refusal.isEmpty()) {
        Prompts::instance().message(m_window, refusal, tr("Umbenennen"), Prompts::Icon::Exclamation);
        return;
    }
    const std::vector<DeclRef> decls = index.declarations(t);
    // Locals of a document without a file are refused, since the rename is applied by path.
    if (t.kind == Target::Kind::Local && t.file && t.file->path.isEmpty()) {
        Prompts::instance().message(m_window, tr("Umbenennen geht nur in gespeicherten Scriptdateien (.d)."),
                                    tr("Umbenennen"), Prompts::Icon::Exclamation);
        return;
    }
    quint64 planned = 0;
    // The planning callback runs for each preview the dialog asks for. When the new name is
    // already known, files mentioning it are reread so that clashes are judged against current
    // text. The generation is recorded last, and applyRename() later demands it unchanged.
    // `planned` is captured by reference and outlives the dialog, because exec() returns within
    // this scope.
    Umbenennen dialog(
        oldName, kindCaption(decls.front().sym().kind),
        [this, &planned, t](const QString& newName) {
            SymbolIndex& idx = m_service->ensureIndex();
            const QByteArray bytes = TextCodec::encode(newName.trimmed());
            const quint32 atom = idx.names().find(std::string_view(bytes.constData(), size_t(bytes.size())));
            if (atom != NameTable::kNone)
                refreshFilesWith(atom);
            planned = m_service->generation();
            return planRename(idx, t, newName);
        },
        [this](const QString& path) { return openIndexOf(path) >= 0; }, m_window);
    if (dialog.exec() != QDialog::Accepted || !dialog.plan().ok())
        return;
    applyRename(dialog.plan(), planned);
}

void SymbolNavigator::applyRename(const RenamePlan& plan, quint64 generation)
{
    // Any reread since the preview means the plan's offsets may no longer fit, so nothing is
    // applied.
    if (m_service->generation() != generation) {
        Prompts::instance().message(m_window,
                                    tr("Der Scriptbaum hat sich seit der Vorschau geändert. Bitte noch einmal "
                                       "umbenennen."),
                                    tr("Umbenennen"), Prompts::Icon::Exclamation);
        return;
    }
    struct OpenEdit {
        int document;
        std::vector<RenameEdit> edits;
    };
    std::vector<OpenEdit> inEditor;
    const int active = m_docs->activeIndex();

    // First every file is checked: a file changed on disk or in the editor since the
    // preview stops the whole rename, so that the tree is never renamed in part.
    const auto isOpen = [this](const QString& path) { return openIndexOf(path) >= 0; };
    // checkDisk() covers files that are not open. For open files every edit's range must still
    // read the old name, equal in length and ignoring case: with old name "Foo", "FOO" passes and
    // "Fob" fails. A single failure stops the whole rename.
    QStringList failed = checkDisk(plan, isOpen);
    for (const RenameFile& rf : plan.files) {
        const int j = openIndexOf(rf.file->path);
        if (j < 0)
            continue;
        inEditor.push_back(OpenEdit {j, rf.edits});
        const QString text = m_docs->documentText(j);
        for (const RenameEdit& ed : rf.edits) {
            const QString now = text.mid(ed.offset, ed.length);
            if (now.size() != plan.oldName.size() || TextCodec::upper(now) != TextCodec::upper(plan.oldName)) {
                failed << rf.file->path + tr(" (im Editor verändert)");
                break;
            }
        }
    }
    if (!failed.isEmpty()) {
        Prompts::instance().message(m_window,
                                    tr("Es wurde nichts umbenannt. Diese Dateien haben sich seit der Vorschau "
                                       "geändert:")
                                        + u'\n' + failed.join(u'\n'),
                                    tr("Umbenennen"), Prompts::Icon::Exclamation);
        return;
    }
    // Files that are not open: changed on disk, each through TextFile.
    const RenameResult disk = applyToDisk(plan, isOpen);
    failed = disk.failed;
    const QStringList& written = disk.written;

    // Open documents: changed in the editor as one step that can be undone; the active
    // document last, so that it is the one shown at the end.
    std::stable_partition(inEditor.begin(), inEditor.end(), [active](const OpenEdit& o) { return o.document != active; });
    QStringList edited;
    for (const OpenEdit& o : inEditor) {
        const DocumentManager::Document doc = m_docs->record(o.document);
        const QString path = indexPath(doc.path);
        // Edits go through editor(), the visible editor, so each other document must be activated
        // first.
        if (o.document != m_docs->activeIndex() && (!m_hooks.open || m_hooks.open(doc.path, doc.name) < 0)) {
            failed << path + tr(" (konnte nicht aktiviert werden)");
            continue;
        }
        ScriptEditor* e = editor();
        bool matches = true;
        // The text is checked again in the editor now shown, since it is what will actually be
        // changed.
        for (const RenameEdit& ed : o.edits) {
            const QString now = e->textRange(int(ed.offset), int(ed.offset + ed.length));
            if (now.size() != plan.oldName.size() || TextCodec::upper(now) != TextCodec::upper(plan.oldName))
                matches = false;
        }
        if (!matches) {
            failed << path + tr(" (im Editor verändert)");
            continue;
        }
        // The caret moves by the length change of each edit ending at or before it. Renaming "x"
        // to "xyz" twice before a caret at 50 puts it at 54.
        const int caret = caretOffset();
        const long firstLine = long(e->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        int shift = 0;
        for (const RenameEdit& ed : o.edits)
            if (int(ed.offset + ed.length) <= caret)
                shift += int(plan.newName.size()) - int(ed.length);
        // Edits run from the last offset to the first, so earlier offsets stay valid; wrapping
        // them in one undo action lets a single undo take back the whole document's rename.
        e->beginUndoAction();
        for (auto it = o.edits.rbegin(); it != o.edits.rend(); ++it) {
            e->setSelection(int(it->offset), int(it->offset + it->length));
            e->setSelText(plan.newName);
        }
        e->endUndoAction();
        e->setSelection(caret + shift, caret + shift);
        e->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(firstLine));
        edited << path;
    }
    // Back to the document that was active.
    if (active >= 0 && m_docs->activeIndex() != active) {
        const DocumentManager::Document doc = m_docs->record(active);
        if (!doc.path.isEmpty() && m_hooks.open)
            m_hooks.open(doc.path, doc.name);
        else
            m_docs->selectItem(active);
    }

    // The index learns the new texts (the plan's files are replaced from here on).
    for (const QString& p : std::as_const(written))
        m_service->fileWritten(p);
    for (const QString& p : std::as_const(edited)) {
        const int j = openIndexOf(p);
        if (j >= 0)
            m_service->documentText(p, m_docs->documentText(j));
    }
    m_dirty = true;
    if (outlineVisible())
        refreshOutline();
    // Files that were skipped are reported, while the rest stay renamed.
    if (!failed.isEmpty())
        Prompts::instance().message(m_window,
                                    tr("Folgende Dateien wurden nicht umbenannt:") + u'\n' + failed.join(u'\n'),
                                    tr("Umbenennen"), Prompts::Icon::Exclamation);
}

// ---------------------------------------------------------------- mouse

QString SymbolNavigator::hoverText(int offset)
{
    const FileSymbols* f = activeFile();
    if (!f)
        return QString();
    const int occ = f->occurrenceAt(quint32(std::max(0, offset)));
    if (occ < 0)
        return QString();
    const Occurrence& o = f->occurrences[size_t(occ)];
    if (quint32(offset) >= o.offset + o.length)
        return QString(); // resting behind a name, not on it
    SymbolIndex& index = m_service->ensureIndex();
    const Target t = index.resolve(*f, occ);
    const std::vector<DeclRef> decls = index.declarations(t);
    const QString name = f->text({o.offset, o.length});
    if (decls.empty())
        return QStringLiteral("<b>%1</b>: %2").arg(name.toHtmlEscaped(), tr("keine Deklaration im Scriptbaum"));
    const DeclRef& d = decls.front();
    const Symbol& s = d.sym();
    QString head = QStringLiteral("<b>") + kindCaption(s.kind).toHtmlEscaped() + QStringLiteral("</b>");
    if (s.scope >= 0)
        head += (s.kind == Kind::Member ? tr(" von ") : tr(" in ")) + d.file->nameOf(s.scope).toHtmlEscaped();
    const QString where = d.file->path.isEmpty()
        ? tr("dieses Dokument")
        : QFileInfo(d.file->path).fileName() + tr(", Zeile ") + QString::number(d.file->lineOf(s.name.start) + 1);
    QString html = QStringLiteral("<p style='white-space:pre'>") + head + QStringLiteral(" &nbsp;&middot;&nbsp; ")
        + where.toHtmlEscaped() + QStringLiteral("<br><code>") + d.file->signature(d.symbol).toHtmlEscaped()
        + QStringLiteral("</code></p>");
    const QString doc = d.file->docText(d.symbol);
    if (!doc.isEmpty())
        html += QStringLiteral("<p>") + doc.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + QStringLiteral("</p>");
    if (decls.size() > 1)
        html += QStringLiteral("<p><i>") + tr("%1-mal deklariert (F12 bietet die Wahl)").arg(decls.size())
            + QStringLiteral("</i></p>");
    return html;
}

// The tooltip appears half a line below the mouse point, anchored to the viewport.
void SymbolNavigator::onDwell(int position, int x, int y)
{
    // Not over an open menu (the context menu, the choice of declarations).
    if (position < 0 || m_busy || QApplication::activePopupWidget())
        return;
    ScriptEditor* e = editor();
    if (!e)
        return;
    const QString html = hoverText(e->toCharOffset(position));
    if (html.isEmpty())
        return;
    QToolTip::showText(e->viewport()->mapToGlobal(QPoint(x, y + e->fontMetrics().height() / 2)), html,
                       e->viewport());
}

// Never consumes a right click; it only moves the caret before the editor handles the press.
bool SymbolNavigator::eventFilter(QObject* watched, QEvent* event)
{
    // A right click outside the selection puts the caret where it was made, so that the
    // context menu's commands work on the name clicked.
    if (event->type() == QEvent::MouseButtonPress && m_editor && watched == m_editor->viewport()
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        ScriptEditor* e = m_editor;
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        const long pos = long(e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                               static_cast<unsigned long>(p.x()), static_cast<long>(p.y())));
        const long from = long(e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
        const long to = long(e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
        // -1 means the click was not close to any text. A click inside a non-empty selection keeps
        // that selection, so the commands act on it.
        if (pos >= 0 && (pos < from || pos > to || from == to))
            e->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
    }
    // Ctrl+click on a name: go to its definition.
    if (event->type() == QEvent::MouseButtonPress && m_editor && watched == m_editor->viewport()) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && (me->modifiers() & Qt::ControlModifier)) {
            ScriptEditor* e = m_editor;
            const QPoint p = me->position().toPoint();
            const long pos = long(e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                                   static_cast<unsigned long>(p.x()), static_cast<long>(p.y())));
            if (pos >= 0) {
                const int offset = e->toCharOffset(pos);
                const Target t = targetAt(offset);
                // Only a name with at least one declaration consumes the click. gotoDefinition()
                // is queued, so it runs after this press has been handled; returning true keeps
                // the editor from also acting on the press.
                if (t.isValid() && !m_service->ensureIndex().declarations(t).empty()) {
                    e->setSelection(offset, offset);
                    QTimer::singleShot(0, this, &SymbolNavigator::gotoDefinition);
                    return true;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
