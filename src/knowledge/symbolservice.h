#pragma once
// The program's symbol index and how it is kept up to date: the end of a scan of a
// tree starts a build in a worker thread (the new tree together with every tree read
// before, as the keyword store keeps them too); once built, the index lives on the
// main thread and single files are read again there: a saved file from disk, an open
// document from its text after a pause in typing.
#include "knowledge/symbolindex.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

class SymbolService : public QObject {
    Q_OBJECT
public:
    explicit SymbolService(QObject* parent = nullptr);
    ~SymbolService() override;

    // The program's one service (made on first use, owned by the application object).
    static SymbolService& instance();

    // Reads the tree of `path` (a source list with its nested lists, or one script),
    // with the engine's Externals.d `engine` (may be empty), in a worker thread.
    // Scripts of trees read before stay in the index.
    void indexTree(const QString& path, const QString& engine);
    // The same with the program folder's Externals.d.
    void indexTree(const QString& path);
    bool isBuilding() const { return m_thread != nullptr; }
    // Waits until a running build is in place.
    void waitForBuild();
    // The trees asked for so far.
    QStringList trees() const { return m_trees; }

    // Forgets every tree, text and file (a running build is given up).
    void clear();

    // The index, nullptr before the first build ended. Used on the main thread only.
    Symbols::SymbolIndex* index() { return m_index.get(); }
    // The index, an empty one when no tree has been read (open documents still count).
    Symbols::SymbolIndex& ensureIndex();
    // Counts every change of the index: a plan made at one count is stale at another.
    quint64 generation() const { return m_generation; }

    // A file was saved: its bytes are read again from disk. A file outside the trees
    // is added (it is an open document).
    void fileSaved(const QString& path);
    // An open document's text stands in for its file until the document is closed.
    // Returns the file's results.
    const Symbols::FileSymbols* documentText(const QString& path, const QString& text);
    // The documents `isOpen` does not know any more: their files count with their bytes
    // on disk again (a file outside the trees leaves the index).
    void forgetClosedDocuments(const std::function<bool(const QString& path)>& isOpen);
    // Files read from disk whose size or time changed since are read again. (The
    // numbers are taken by value: reading a file changes the index's own lists.)
    void refreshChangedFiles(std::vector<int> ids);
    // A file was written by the program (a rename): read it again.
    void fileWritten(const QString& path);

signals:
    // A build ended and its index is in place.
    void indexReady();
    // One file's results were replaced (or removed).
    void fileUpdated(const QString& path);

private:
    void startBuild();
    void buildEnded(QThread* thread);
    void readFromDisk(const QString& path, bool inTree);

    std::unique_ptr<Symbols::SymbolIndex> m_index;
    QStringList m_trees;        // source lists or scripts, in the order asked for
    QString m_engine;
    QHash<QString, QByteArray> m_editorTexts; // open documents read from their text
    QSet<QString> m_extraFiles;               // saved documents outside the trees

    QThread* m_thread = nullptr;
    std::atomic_bool m_cancel {false};
    bool m_again = false;
    quint64 m_generation = 0;
    std::unique_ptr<Symbols::SymbolIndex> m_built; // handed over by the worker
};
