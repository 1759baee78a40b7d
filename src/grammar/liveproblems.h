#pragma once
// Problems as they are typed: a short pause after the last change of the active
// document starts its check in a worker thread (syntax with the grammar engine, names
// and calls with the symbol index); the result is shown when it is still the
// document's current text: underlined in the editor, marked in the margin, explained
// when the mouse rests on it, and listed in the "Probleme" window. The whole tree is
// checked on request, in a worker thread too.
#include "grammar/lint.h"
#include "grammar/probleme.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

class DocumentManager;
class QDockWidget;
class QMainWindow;
class QThread;
class QTimer;
class ScriptEditor;
class SymbolService;

class LiveProblems : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The editor showing the active document.
        std::function<ScriptEditor*()> editor;
        // DateiÖffnen: opens (or activates) a file; the document's index or -1.
        std::function<int(const QString& path)> open;
    };

    // Indicators and the margin marker the editor shows problems with.
    static constexpr int kErrorIndicator = 20;
    static constexpr int kWarningIndicator = 21;
    static constexpr int kErrorMarker = 24;
    static constexpr int kWarningMarker = 25;
    static constexpr int kPauseMs = 300;

    LiveProblems(QMainWindow* window, DocumentManager* documents, Hooks hooks, SymbolService* service,
                 QObject* parent = nullptr);
    ~LiveProblems() override;

    QDockWidget* dock() const { return m_dock; }
    Probleme* probleme() const { return m_view; }

    // The problems shown for the active document (those of its current text).
    const std::vector<ShownProblem>& current() const { return m_current; }
    // Whether a check is waiting for the pause or running.
    bool isBusy() const;
    // Starts the check of the active document now (the pause is not waited for).
    void checkNow();
    // The text shown when the mouse rests at a character offset; empty where no
    // problem is.
    QString problemTextAt(int offset) const;
    // Worker time of the last check of the active document, in milliseconds.
    double lastCheckMs() const { return m_lastMs; }
    // Checks the whole tree (the window's "Ganzer Scriptbaum").
    void checkTree();
    bool isCheckingTree() const { return m_treeThread != nullptr; }

signals:
    // A check's result was shown (or dropped as stale: then `shown` is false).
    void checked(bool shown);
    void treeChecked();

private:
    struct Job;
    struct Result;
    void textEdited();
    void activeChanged();
    void startCheck();
    void finished(QThread* thread);
    void apply(const Result& r);
    // Says in the window what is not checked and why.
    void showNote();
    void clearEditor(ScriptEditor* e);
    void decorate(ScriptEditor* e);
    void jumpTo(const QString& path, quint32 offset, quint32 length);
    void onDwell(int position, int x, int y);
    void treeFinished();
    void refreshList();
    QString activePath() const;
    ScriptEditor* editor() const { return m_hooks.editor ? m_hooks.editor() : nullptr; }

    QMainWindow* m_window;
    DocumentManager* m_docs;
    Hooks m_hooks;
    SymbolService* m_service;
    QPointer<ScriptEditor> m_editor;
    QDockWidget* m_dock = nullptr;
    Probleme* m_view = nullptr;
    QTimer* m_pause = nullptr;

    std::shared_ptr<const Gold::PreparedTable> m_table;
    quint64 m_revision = 0;  // counts the changes of the active document and switches
    QString m_lastPath;      // the document last checked
    int m_lastActive = -2;
    std::vector<ShownProblem> m_current;
    double m_lastMs = 0;

    // The running check and what it needs; one at a time.
    QThread* m_thread = nullptr;
    std::unique_ptr<Job> m_job;
    std::unique_ptr<Result> m_result;
    bool m_again = false;
    Gold::ParseEngine m_engine;    // used by the worker only
    Lint::VoiceTable m_voices;     // used by one worker at a time, under the index's lock

    // The whole tree.
    QThread* m_treeThread = nullptr;
    std::atomic_bool m_cancelTree {false};
    std::atomic_int m_treeDone {0};
    int m_treeTotal = 0;
    std::vector<ShownProblem> m_treeResult;
    bool m_treeFragment = false; // written by the tree's thread, read when it has ended
    bool m_fragment = false;     // of the last result shown
    std::vector<ShownProblem> m_tree; // shown: the last tree check
    QTimer* m_treeProgress = nullptr;
};
