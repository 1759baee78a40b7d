/*
 * Keeps one symbol index for the application, built on a worker thread and then patched on the
 * main thread with editor texts and single files. indexTree records a tree and starts a build, or
 * makes a running one restart. buildEnded takes the finished index, drops it when the build was
 * cancelled or superseded, and replays the editor texts and extra files recorded meanwhile. The
 * other methods patch single files in the index and report them with fileUpdated, and m_generation
 * is raised on most of those changes.
 */
#include "knowledge/symbolservice.h"

#include "base/textcodec.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

using namespace Symbols;

SymbolService::SymbolService(QObject* parent)
    : QObject(parent)
{
}

// Sets the cancel flag the build polls and then waits, so the worker never writes m_built of a
// destroyed service.
SymbolService::~SymbolService()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
}

SymbolService& SymbolService::instance()
{
    // The QPointer turns null once the application deletes the service, so a later call creates a
    // new one.
    static QPointer<SymbolService> s;
    if (!s)
        s = new SymbolService(QCoreApplication::instance());
    return *s;
}

void SymbolService::indexTree(const QString& path)
{
    indexTree(path, engineFile());
}

void SymbolService::indexTree(const QString& path, const QString& engine)
{
    // An empty result from indexPath leaves everything unchanged.
    const QString p = indexPath(path);
    if (p.isEmpty())
        return;
    if (!engine.isEmpty())
        m_engine = engine;
    if (!m_trees.contains(p))
        m_trees << p;
    if (m_thread) {
        // A build is running: it is given up and started again with every tree.
        m_cancel = true;
        m_again = true;
        return;
    }
    startBuild();
}

void SymbolService::startBuild()
{
    m_cancel = false;
    m_again = false;
    // The lambda gets copies of the tree list and the engine path, so the main thread may change
    // both while the worker runs.
    const QStringList trees = m_trees;
    const QString engine = m_engine;
    m_thread = QThread::create([this, trees, engine] {
        QStringList paths;
        bool first = true;
        for (const QString& t : trees) {
            // The engine's file once, before the first tree.
            const QStringList s = scriptsOf(t, first ? engine : QString());
            first = false;
            // A script reached from two trees is listed once.
            for (const QString& p : s)
                if (!paths.contains(p))
                    paths << p;
        }
        // buildIndex polls m_cancel. m_built is read only after the thread has been waited for,
        // which is how the result reaches the main thread.
        m_built = buildIndex(paths, engine, &m_cancel);
    });
    QThread* thread = m_thread;
    // The thread is captured so buildEnded can tell this build's signal from a later build's.
    connect(m_thread, &QThread::finished, this, [this, thread] { buildEnded(thread); });
    m_thread->start(QThread::LowPriority);
}

void SymbolService::buildEnded(QThread* thread)
{
    // A build that waitForBuild already took in reports its end late: nothing to do.
    if (!m_thread || thread != m_thread)
        return;
    // Waiting makes sure the worker no longer touches m_built before it is moved out.
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
    std::unique_ptr<SymbolIndex> built = std::move(m_built);
    // A superseded or cancelled result is dropped. Only m_again, set by indexTree, starts a new
    // build; a cancel from clear just stops.
    if (m_again || m_cancel) {
        if (m_again)
            startBuild();
        return;
    }
    // When buildIndex gives nothing, the previous index stays.
    if (!built)
        return;
    m_index = std::move(built);
    ++m_generation;
    // What happened on the main thread meanwhile counts again.
    for (const QString& p : std::as_const(m_extraFiles))
        if (m_index->fileId(p) < 0)
            readFromDisk(p, false);
    for (auto it = m_editorTexts.constBegin(); it != m_editorTexts.constEnd(); ++it) {
        const int old = m_index->fileId(it.key());
        auto f = parseFile(m_index->names(), it.key(), it.value());
        f->fromEditor = true;
        // inTree comes from the fresh build's entry for the path, which the editor text now
        // replaces.
        f->inTree = old >= 0 && m_index->file(old)->inTree;
        m_index->setFile(std::move(f));
    }
    emit indexReady();
}

void SymbolService::clear()
{
    if (m_thread) {
        m_cancel = true;
        m_again = false;
        m_thread->wait();
        // buildEnded is called directly because the finished signal arrives later. With m_cancel
        // set, it drops the result.
        buildEnded(m_thread);
    }
    m_index.reset();
    m_trees.clear();
    m_engine.clear();
    m_editorTexts.clear();
    m_extraFiles.clear();
    ++m_generation;
}

SymbolIndex& SymbolService::ensureIndex()
{
    // An empty index lets editor texts be held before any tree has been built.
    if (!m_index) {
        m_index = std::make_unique<SymbolIndex>();
        ++m_generation;
    }
    return *m_index;
}

void SymbolService::waitForBuild()
{
    // Loops because buildEnded may start another build when m_again was set.
    while (m_thread) {
        m_thread->wait();
        buildEnded(m_thread);
    }
}

void SymbolService::readFromDisk(const QString& path, bool inTree)
{
    ++m_generation;
    QByteArray bytes;
    qint64 size = -1;
    qint64 time = -1;
    if (!readScript(path, &bytes, &size, &time)) {
        // Gone or unreadable: a file outside the trees leaves; a tree's file keeps
        // what was read last.
        if (!inTree)
            m_index->removeFile(m_index->fileId(path));
        return;
    }
    auto f = parseFile(m_index->names(), path, bytes);
    f->diskSize = size;
    f->diskTime = time;
    f->inTree = inTree;
    // A file counts as the engine's only when an engine path is known and the path equals it.
    f->engine = !m_engine.isEmpty() && path == m_engine;
    m_index->setFile(std::move(f));
}

void SymbolService::fileSaved(const QString& pathIn)
{
    const QString path = indexPath(pathIn);
    // The saved text now comes from disk, so the stored editor copy is dropped.
    m_editorTexts.remove(path);
    if (!m_index)
        return;
    const int id = m_index->fileId(path);
    const bool inTree = id >= 0 && m_index->file(id)->inTree;
    // A saved file outside the trees is remembered, so a rebuild reads it again and closing it
    // removes it.
    if (!inTree)
        m_extraFiles.insert(path);
    readFromDisk(path, inTree);
    emit fileUpdated(path);
}

const FileSymbols* SymbolService::documentText(const QString& pathIn, const QString& text)
{
    const QString path = indexPath(pathIn);
    const QByteArray bytes = TextCodec::encode(text);
    m_editorTexts.insert(path, bytes);
    SymbolIndex& index = ensureIndex();
    const int id = index.fileId(path);
    const FileSymbols* old = index.file(id);
    // Identical bytes skip the parse, the generation bump and the signal.
    if (old && old->bytes == bytes) {
        // Unchanged; from now on the document's text counts, not the file on disk.
        index.setFromEditor(id, true);
        return old;
    }
    auto f = parseFile(index.names(), path, bytes);
    f->fromEditor = true;
    // The new parse inherits the tree and engine flags of the entry it replaces.
    f->inTree = old && old->inTree;
    f->engine = old && old->engine;
    const int nid = index.setFile(std::move(f));
    ++m_generation;
    emit fileUpdated(path);
    return index.file(nid);
}

void SymbolService::forgetClosedDocuments(const std::function<bool(const QString&)>& isOpen)
{
    QStringList closed;
    for (auto it = m_editorTexts.constBegin(); it != m_editorTexts.constEnd(); ++it)
        if (!isOpen(it.key()))
            closed << it.key();
    for (const QString& p : m_extraFiles)
        if (!isOpen(p))
            closed << p;
    for (const QString& p : std::as_const(closed)) {
        m_editorTexts.remove(p);
        const bool extra = m_extraFiles.remove(p);
        if (!m_index)
            continue;
        const int id = m_index->fileId(p);
        const FileSymbols* f = m_index->file(id);
        if (!f)
            continue;
        // A tree file goes back to its disk state: it is reread when the editor text had replaced
        // its parse, otherwise only the flag is cleared. A file outside the trees leaves the
        // index.
        if (f->inTree) {
            if (f->fromEditor)
                readFromDisk(p, true);
            else
                m_index->setFromEditor(id, false);
        } else if (extra || f->fromEditor) {
            m_index->removeFile(id);
            ++m_generation;
        }
        emit fileUpdated(p);
    }
}

void SymbolService::refreshChangedFiles(std::vector<int> ids)
{
    if (!m_index)
        return;
    for (int id : ids) {
        const FileSymbols* f = m_index->file(id);
        if (!f || f->fromEditor)
            continue;
        qint64 size = -1;
        qint64 time = -1;
        // A file is reread only when its size or time differs from those stored at the last read.
        // Files with editor text and files that cannot be read are left as they are.
        if (!statScript(f->path, &size, &time) || (size == f->diskSize && time == f->diskTime))
            continue;
        QByteArray bytes;
        if (!readScript(f->path, &bytes, &size, &time))
            continue;
        const QString path = f->path;
        const bool inTree = f->inTree;
        auto nf = parseFile(m_index->names(), path, bytes);
        nf->diskSize = size;
        nf->diskTime = time;
        nf->inTree = inTree;
        nf->engine = !m_engine.isEmpty() && path == m_engine;
        m_index->setFile(std::move(nf));
        ++m_generation;
        emit fileUpdated(path);
    }
}

// Unlike fileSaved, this keeps any stored editor text and does not add the file to m_extraFiles.
void SymbolService::fileWritten(const QString& pathIn)
{
    const QString path = indexPath(pathIn);
    if (!m_index)
        return;
    const int id = m_index->fileId(path);
    const bool inTree = id >= 0 && m_index->file(id)->inTree;
    readFromDisk(path, inTree);
    emit fileUpdated(path);
}
