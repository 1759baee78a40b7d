#include "grammar/liveproblems.h"

#include "base/programfolder.h"
#include "base/textcodec.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "knowledge/symbolnavigator.h"
#include "knowledge/symbolservice.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QReadLocker>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWriteLocker>
#include <Qsci/qsciscintillabase.h>

using namespace Symbols;

namespace {

bool isScript(const QString& path)
{
    return path.endsWith(QLatin1String(".d"), Qt::CaseInsensitive);
}

// Everything a window shows of a problem, copied out of the index.
ShownProblem shown(const Lint::Problem& p, const QString& path)
{
    ShownProblem s;
    s.path = path;
    s.offset = p.offset;
    s.length = p.length;
    s.line = p.line;
    s.column = p.column;
    s.code = Lint::codeName(p.code);
    s.error = Lint::isError(p.code);
    s.message = p.message;
    return s;
}

} // namespace

// What the worker gets: the text checked and, for a document without a file, its
// symbols read on the main thread (reading adds names to the index).
struct LiveProblems::Job {
    quint64 revision = 0;
    QString path; // index path of a script document, else empty
    QByteArray bytes;
    std::unique_ptr<FileSymbols> own;
    bool withNames = false; // a tree was read
};

struct LiveProblems::Result {
    quint64 revision = 0;
    QString path;
    std::vector<ShownProblem> problems;
    double ms = 0;
    bool fragment = false; // the names were checked against a tree that lacks the game's scripts
};

LiveProblems::LiveProblems(QMainWindow* window, DocumentManager* documents, Hooks hooks, SymbolService* service,
                           QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_docs(documents)
    , m_hooks(std::move(hooks))
    , m_service(service)
{
    setObjectName(QStringLiteral("LiveProblems"));
    m_view = new Probleme;
    m_dock = new QDockWidget(tr("Probleme"), window);
    m_dock->setObjectName(QStringLiteral("ProblemeDock"));
    m_dock->setWidget(m_view);
    window->addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    m_dock->hide();

    // The grammar table beside the program; without one only the names are checked.
    Gold::ParseEngine loader;
    if (loader.loadCompiledGrammar(ProgramFolder::file(QStringLiteral("Daedalus.cgt"))))
        m_table = loader.table();
    if (m_table)
        m_engine.setTable(m_table);
    showNote();

    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    connect(m_pause, &QTimer::timeout, this, &LiveProblems::startCheck);

    m_treeProgress = new QTimer(this);
    m_treeProgress->setInterval(100);
    connect(m_treeProgress, &QTimer::timeout, this, [this] {
        m_view->setState(tr("Prüfe den Scriptbaum … %1 von %2").arg(m_treeDone.load()).arg(m_treeTotal));
    });

    connect(m_view, &Probleme::jump, this, &LiveProblems::jumpTo);
    connect(m_view, &Probleme::treeModeChanged, this, [this](bool on) {
        if (on)
            checkTree();
        else
            refreshList();
    });
    connect(m_view, &Probleme::recheckTree, this, &LiveProblems::checkTree);

    if (ScriptEditor* e = editor()) {
        m_editor = e;
        connect(e, &ScriptEditor::textChangedByUser, this, &LiveProblems::textEdited);
        // Problems are marked in the symbol margin beside the bookmarks.
        e->SendScintilla(QsciScintillaBase::SCI_SETMARGINMASKN, 1UL,
                         e->SendScintilla(QsciScintillaBase::SCI_GETMARGINMASKN, 1UL) | (1L << kErrorMarker)
                             | (1L << kWarningMarker));
        e->SendScintilla(QsciScintillaBase::SCI_MARKERDEFINE, static_cast<unsigned long>(kErrorMarker),
                         static_cast<long>(QsciScintillaBase::SC_MARK_CIRCLE));
        e->SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, static_cast<unsigned long>(kErrorMarker), 0x000000B0L);
        e->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, static_cast<unsigned long>(kErrorMarker), 0x002020E0L);
        e->SendScintilla(QsciScintillaBase::SCI_MARKERDEFINE, static_cast<unsigned long>(kWarningMarker),
                         static_cast<long>(QsciScintillaBase::SC_MARK_SHORTARROW));
        e->SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, static_cast<unsigned long>(kWarningMarker), 0x00006090L);
        e->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, static_cast<unsigned long>(kWarningMarker), 0x0020B0F0L);
        e->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, static_cast<unsigned long>(kErrorIndicator),
                         static_cast<long>(QsciScintillaBase::INDIC_SQUIGGLE));
        e->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(kErrorIndicator), 0x000000E0L);
        e->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, static_cast<unsigned long>(kWarningIndicator),
                         static_cast<long>(QsciScintillaBase::INDIC_SQUIGGLE));
        e->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, static_cast<unsigned long>(kWarningIndicator), 0x000090E0L);
        // The navigator sets the time the mouse must rest; the problem's text comes
        // after its hover text and so stands in the tool tip.
        if (e->SendScintilla(QsciScintillaBase::SCI_GETMOUSEDWELLTIME) >= 10000000)
            e->SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 500UL);
        connect(e, &QsciScintillaBase::SCN_DWELLSTART, this, &LiveProblems::onDwell);
    }
    if (m_docs)
        connect(m_docs, &DocumentManager::documentsChanged, this, &LiveProblems::activeChanged);
    if (m_service) {
        // Another file changed (saved, read again, a new tree): names and duplicates of
        // the active document may change with it.
        connect(m_service, &SymbolService::indexReady, this, [this] { m_pause->start(); });
        connect(m_service, &SymbolService::fileUpdated, this, [this](const QString& path) {
            if (path != m_lastPath)
                m_pause->start();
        });
    }
    QTimer::singleShot(0, this, &LiveProblems::activeChanged);
}

LiveProblems::~LiveProblems()
{
    m_cancelTree = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    if (m_treeThread) {
        m_treeThread->wait();
        delete m_treeThread;
    }
}

bool LiveProblems::isBusy() const
{
    return m_pause->isActive() || m_thread != nullptr;
}

QString LiveProblems::activePath() const
{
    const int a = m_docs ? m_docs->activeIndex() : -1;
    if (a < 0)
        return QString();
    const QString path = m_docs->record(a).path;
    return isScript(path) ? indexPath(path) : QString();
}

void LiveProblems::textEdited()
{
    ++m_revision;
    m_pause->start();
}

void LiveProblems::activeChanged()
{
    const int a = m_docs ? m_docs->activeIndex() : -1;
    const QString path = activePath();
    if (a == m_lastActive && path == m_lastPath)
        return;
    ++m_revision;
    m_lastActive = a;
    m_lastPath = path;
    m_current.clear();
    refreshList();
    // A document just shown is checked at once; typing waits for the pause.
    m_pause->stop();
    QTimer::singleShot(0, this, &LiveProblems::startCheck);
}

void LiveProblems::checkNow()
{
    m_pause->stop();
    startCheck();
}

void LiveProblems::startCheck()
{
    if (m_thread) {
        m_again = true; // the running check ends first; its result is stale then
        return;
    }
    const int a = m_docs ? m_docs->activeIndex() : -1;
    ScriptEditor* e = editor();
    if (a < 0 || !e) {
        m_current.clear();
        refreshList();
        return;
    }
    // A source list, an INI file or any other text with a file is no script.
    const QString docPath = m_docs->record(a).path;
    if (!docPath.isEmpty() && !isScript(docPath)) {
        m_current.clear();
        clearEditor(e);
        refreshList();
        return;
    }
    // While the tree is read, its names are not known yet: the end of the build starts
    // the check again.
    if (m_service->isBuilding())
        return;
    auto job = std::make_unique<Job>();
    job->revision = m_revision;
    job->path = activePath();
    const QString text = m_docs->documentText(a);
    job->bytes = TextCodec::encode(text);
    // Only a source list makes a tree: a script read on its own (the file named on the
    // command line) knows too few names to say which are unknown.
    for (const QString& t : m_service->trees())
        job->withNames = job->withNames || t.endsWith(QLatin1String(".src"), Qt::CaseInsensitive);
    if (!job->path.isEmpty()) {
        // The index reads the text (the outline and go to definition use the same).
        m_service->documentText(job->path, text);
    } else {
        SymbolIndex& index = m_service->ensureIndex();
        QWriteLocker lock(&m_service->lock());
        job->own = parseFile(index.names(), QString(), job->bytes);
    }
    m_job = std::move(job);
    m_thread = QThread::create([this] {
        QElapsedTimer clock;
        clock.start();
        auto r = std::make_unique<Result>();
        const Job& j = *m_job;
        r->revision = j.revision;
        r->path = j.path;
        std::vector<Lint::Problem> syntax;
        if (m_table)
            syntax = Lint::syntaxProblems(m_engine, j.bytes);
        {
            QReadLocker lock(&m_service->lock());
            const SymbolIndex* index = m_service->indexForReading();
            std::vector<Lint::Problem> others;
            const FileSymbols* f = j.own.get();
            if (index && !f)
                f = index->file(index->fileId(j.path));
            // Names are checked in a script of a tree read from its source list (or a
            // document without a file, written for it): elsewhere nearly every name
            // would be unknown. A file read again since holds another text: checked
            // next time.
            if (index && f && f->bytes == j.bytes && j.withNames && (f->inTree || j.own)) {
                m_voices.update(*index);
                Lint::FileCheck what;
                what.bothSides = true;
                what.voices = &m_voices;
                r->fragment = Lint::isFragment(*index);
                what.fragment = r->fragment ? 1 : 0;
                others = Lint::checkFile(*index, *f, what);
            }
            const std::vector<Lint::Problem> problems = Lint::mergeProblems(std::move(syntax), std::move(others));
            r->problems.reserve(problems.size());
            for (const Lint::Problem& p : problems)
                r->problems.push_back(shown(p, j.path));
        }
        r->ms = double(clock.nsecsElapsed()) / 1e6;
        m_result = std::move(r);
    });
    QThread* thread = m_thread;
    connect(thread, &QThread::finished, this, [this, thread] { finished(thread); });
    m_thread->start(QThread::LowPriority);
}

void LiveProblems::finished(QThread* thread)
{
    if (thread != m_thread)
        return;
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
    m_job.reset();
    std::unique_ptr<Result> r = std::move(m_result);
    const bool fresh = r && r->revision == m_revision && r->path == activePath();
    if (fresh) {
        m_lastMs = r->ms;
        apply(*r);
    }
    if (m_again || !fresh) {
        m_again = false;
        if (!m_pause->isActive())
            m_pause->start();
    }
    emit checked(fresh);
}

void LiveProblems::apply(const Result& r)
{
    m_current = r.problems;
    m_fragment = r.fragment;
    showNote();
    if (ScriptEditor* e = editor())
        decorate(e);
    refreshList();
}

void LiveProblems::showNote()
{
    QString note;
    if (!m_table)
        note = tr("Daedalus.CGT nicht gefunden: Syntaxfehler werden nicht angezeigt.");
    if (m_fragment)
        note += (note.isEmpty() ? QString() : QStringLiteral(" "))
            + tr("Unbekannte Namen werden nicht gemeldet: der Scriptbaum deklariert die Klasse C_NPC nicht, er baut "
                 "auf Skripten auf, die nicht dabei sind (etwa denen des Spiels).");
    m_view->setNote(note);
}

void LiveProblems::clearEditor(ScriptEditor* e)
{
    const long len = e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (int ind : {kErrorIndicator, kWarningIndicator}) {
        e->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(ind));
        e->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, len);
    }
    e->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, static_cast<unsigned long>(kErrorMarker));
    e->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, static_cast<unsigned long>(kWarningMarker));
}

void LiveProblems::decorate(ScriptEditor* e)
{
    clearEditor(e);
    const int total = e->textLength();
    for (const ShownProblem& p : m_current) {
        int start = int(std::min<quint32>(p.offset, quint32(total)));
        int end = int(std::min<quint32>(p.offset + std::max<quint32>(p.length, 1), quint32(total)));
        if (end <= start && start > 0)
            start = end - 1; // at the end of the text: the last character
        const qint64 a = e->toBytePos(start);
        const qint64 b = e->toBytePos(end);
        if (b > a) {
            e->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                             static_cast<unsigned long>(p.error ? kErrorIndicator : kWarningIndicator));
            e->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(a), static_cast<long>(b - a));
        }
        const long line = e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(a));
        const int marker = p.error ? kErrorMarker : kWarningMarker;
        const long mask = e->SendScintilla(QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(line));
        // An error's mark wins over a warning's on the same line.
        if (p.error && (mask & (1L << kWarningMarker)))
            e->SendScintilla(QsciScintillaBase::SCI_MARKERDELETE, static_cast<unsigned long>(line), static_cast<long>(kWarningMarker));
        if (!(mask & (1L << kErrorMarker)) && !(mask & (1L << marker)))
            e->SendScintilla(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(line), static_cast<long>(marker));
    }
}

void LiveProblems::refreshList()
{
    if (!m_view->treeMode()) {
        m_view->showDocument(m_current);
        return;
    }
    // The tree's problems, those of the active document as they are now.
    std::vector<ShownProblem> all;
    all.reserve(m_tree.size() + m_current.size());
    bool placed = m_lastPath.isEmpty();
    for (const ShownProblem& p : m_tree) {
        if (!m_lastPath.isEmpty() && p.path == m_lastPath) {
            if (!placed) {
                all.insert(all.end(), m_current.begin(), m_current.end());
                placed = true;
            }
            continue;
        }
        all.push_back(p);
    }
    if (!placed)
        all.insert(all.end(), m_current.begin(), m_current.end());
    m_view->showTree(all);
}

QString LiveProblems::problemTextAt(int offset) const
{
    QStringList texts;
    for (const ShownProblem& p : m_current) {
        const int start = int(p.offset);
        const int end = int(p.offset + std::max<quint32>(p.length, 1));
        if (offset >= start && offset < end)
            texts << p.code + QStringLiteral(": ") + p.message;
    }
    return texts.join(u'\n');
}

void LiveProblems::onDwell(int position, int x, int y)
{
    ScriptEditor* e = editor();
    if (!e || position < 0 || m_current.empty())
        return;
    const int offset = e->toCharOffset(position);
    QString text = problemTextAt(offset);
    if (text.isEmpty())
        return;
    // The declaration the navigator shows for the name stays below the problem.
    if (auto* nav = m_window->findChild<SymbolNavigator*>(QStringLiteral("SymbolNavigator"))) {
        const QString hover = nav->hoverText(offset);
        if (!hover.isEmpty()) {
            // The hover text is rich text: the problem joins it as such.
            QString rich;
            for (const QString& line : text.split(u'\n'))
                rich += QStringLiteral("<p style='white-space:pre'>%1</p>").arg(line.toHtmlEscaped());
            text = rich + QStringLiteral("<hr>") + hover;
        }
    }
    QToolTip::showText(e->viewport()->mapToGlobal(QPoint(x, y)), text, e->viewport());
}

void LiveProblems::jumpTo(const QString& path, quint32 offset, quint32 length)
{
    if (!path.isEmpty() && path != activePath()) {
        // An open document is activated under the path it was opened with.
        QString p = path;
        for (int i = 0; m_docs && i <= m_docs->dateicount(); ++i)
            if (!m_docs->record(i).path.isEmpty() && indexPath(m_docs->record(i).path) == path)
                p = m_docs->record(i).path;
        if (!m_hooks.open || m_hooks.open(p) < 0)
            return;
    }
    ScriptEditor* e = editor();
    if (!e)
        return;
    const int start = int(std::min<quint32>(offset, quint32(e->textLength())));
    e->setSelection(start, int(std::min<quint32>(offset + length, quint32(e->textLength()))));
    e->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    e->setFocus();
}

// ---------------------------------------------------------------- the whole tree

void LiveProblems::checkTree()
{
    if (m_treeThread) {
        m_cancelTree = true;
        return; // its end starts the next one
    }
    if (!m_service)
        return;
    m_dock->show();
    m_view->setTreeMode(true);
    m_cancelTree = false;
    m_treeDone = 0;
    SymbolIndex& index = m_service->ensureIndex();
    m_treeTotal = 0;
    for (int id = 0; id < index.fileSlots(); ++id)
        if (const FileSymbols* f = index.file(id); f && f->inTree && !f->engine)
            ++m_treeTotal;
    m_treeProgress->start();
    m_treeThread = QThread::create([this] {
        std::vector<ShownProblem> all;
        Lint::VoiceTable voices;
        // A few files at a time under the lock, so that the main thread, which changes
        // the index while typing, never waits long.
        int next = 0;
        for (;;) {
            if (m_cancelTree)
                return;
            QReadLocker lock(&m_service->lock());
            const SymbolIndex* index = m_service->indexForReading();
            if (!index)
                break;
            std::vector<int> ids;
            for (; next < index->fileSlots() && ids.size() < 16; ++next)
                if (const FileSymbols* f = index->file(next); f && f->inTree && !f->engine)
                    ids.push_back(next);
            if (ids.empty())
                break;
            m_treeFragment = Lint::isFragment(*index);
            const std::vector<Lint::FileProblems> r = Lint::checkFiles(*index, ids, m_table, voices, 1, &m_cancelTree);
            for (const Lint::FileProblems& fp : r)
                if (fp.file)
                    for (const Lint::Problem& p : fp.problems)
                        all.push_back(shown(p, fp.file->path));
            m_treeDone += int(ids.size());
        }
        m_treeResult = std::move(all);
    });
    connect(m_treeThread, &QThread::finished, this, &LiveProblems::treeFinished);
    m_treeThread->start(QThread::LowPriority);
}

void LiveProblems::treeFinished()
{
    if (!m_treeThread)
        return;
    m_treeThread->wait();
    m_treeThread->deleteLater();
    m_treeThread = nullptr;
    m_treeProgress->stop();
    if (m_cancelTree) {
        // Given up for a new request.
        m_cancelTree = false;
        checkTree();
        return;
    }
    m_tree = std::move(m_treeResult);
    m_treeResult.clear();
    m_fragment = m_treeFragment;
    showNote();
    int files = 0;
    QString last;
    for (const ShownProblem& p : m_tree)
        if (p.path != last) {
            ++files;
            last = p.path;
        }
    m_view->setState(tr("Scriptbaum geprüft: %1 Dateien mit Problemen").arg(files));
    refreshList();
    emit treeChecked();
}
