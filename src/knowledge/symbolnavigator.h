#pragma once
// Finding one's way in the tree from the editor: go to definition (with a choice for a
// name declared twice, and a way back), all references, the declaration shown when the
// mouse rests on a name, the outline of the active document, the symbol box, and
// renaming across the tree. A view over the symbol index; files are opened only through
// the main window's DateiÖffnen, so that it does not matter how the main window keeps
// its documents.
#include "knowledge/symbolrename.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class DocumentManager;
class GeheZuSymbol;
class Gliederung;
class QDockWidget;
class QMainWindow;
class QTimer;
class ScriptEditor;
class SymbolService;
class Verweisliste;

class SymbolNavigator : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The editor showing the active document.
        std::function<ScriptEditor*()> editor;
        // DateiÖffnen: opens (or activates) a file; the document's index or -1.
        std::function<int(const QString& path, const QString& name)> open;
        // Picks one of several declarations (texts shown); -1 for none. Unset: a menu
        // at the caret.
        std::function<int(const QStringList& choices)> choose;
    };

    SymbolNavigator(QMainWindow* window, DocumentManager* documents, Hooks hooks, SymbolService* service,
                    QObject* parent = nullptr);
    ~SymbolNavigator() override;

    // ---- the commands
    void gotoDefinition();
    void findReferences();
    void gotoSymbol();
    void rename();
    void back();
    void forward();
    void setOutlineVisible(bool on);
    bool outlineVisible() const;

    // ---- for the windows and tests
    // The active document's symbols, brought up to date with the editor's text first;
    // nullptr when no document is active.
    const Symbols::FileSymbols* activeFile();
    // What the name at a character offset of the active document stands for.
    Symbols::Target targetAt(int offset, QString* name = nullptr);
    // The text shown when the mouse rests at a character offset; empty for no name.
    QString hoverText(int offset);
    // Shows `path` (opened through DateiÖffnen when it is not the active document) with
    // the range selected. `remember` puts the place left on the back list.
    bool jumpTo(const QString& path, quint32 offset, int length, bool remember = true);
    // How one of several declarations is picked (tests choose without a menu).
    void setChooser(std::function<int(const QStringList& choices)> choose) { m_hooks.choose = std::move(choose); }
    // The last hint shown at the caret ("Keine Deklaration ..."), for tests.
    QString lastHint() const { return m_lastHint; }
    int backCount() const { return int(m_back.size()); }
    int forwardCount() const { return int(m_forward.size()); }

    Gliederung* gliederung() const { return m_gliederung; }
    QDockWidget* gliederungDock() const { return m_outlineDock; }
    Verweisliste* verweise() const { return m_verweise; }
    QDockWidget* verweiseDock() const { return m_refsDock; }
    GeheZuSymbol* symbolBox() const { return m_symbolBox; }

signals:
    void outlineVisibilityChanged(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place {
        QString path;
        int offset = 0;
    };
    void hint(const QString& text);
    void tick();
    void textEdited();
    void refreshOutline();
    bool currentPlace(Place* p) const;
    void remember();
    void jumpToDeclaration(const Symbols::DeclRef& d);
    int caretOffset() const;
    int openIndexOf(const QString& indexPath) const;
    void syncOpenDocuments();
    void refreshFilesWith(quint32 atom);
    void applyRename(const Symbols::RenamePlan& plan, quint64 generation);
    QString describeTarget(const Symbols::Target& t, const QString& name);
    void onDwell(int position, int x, int y);
    ScriptEditor* editor() const { return m_hooks.editor ? m_hooks.editor() : nullptr; }

    QMainWindow* m_window;
    DocumentManager* m_docs;
    Hooks m_hooks;
    SymbolService* m_service;
    QPointer<ScriptEditor> m_editor; // the editor whose signals are connected

    Gliederung* m_gliederung = nullptr;
    QDockWidget* m_outlineDock = nullptr;
    Verweisliste* m_verweise = nullptr;
    QDockWidget* m_refsDock = nullptr;
    GeheZuSymbol* m_symbolBox = nullptr;
    quint64 m_symbolBoxGeneration = ~0ull;

    QTimer* m_pause = nullptr; // a pause in typing
    bool m_dirty = true;       // the active document changed since it was read
    int m_lastActive = -2;
    QString m_lastPath;
    long m_lastLength = -1;
    int m_lastCount = -2;
    bool m_busy = false; // a command runs: no refresh from the timer meanwhile
    std::unique_ptr<Symbols::FileSymbols> m_untitled; // the active document when it has no file
    QString m_lastHint;
    std::vector<Place> m_back;
    std::vector<Place> m_forward;
};
