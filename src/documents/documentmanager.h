#pragma once
// The table of open documents behind the main window's document list oD and tab strip
// oD2. The main window has one editor; the text of the active document lives in it,
// the texts of the others in their records. Switching is driven by the list: selecting
// list item i makes record i active; clicking a tab selects the matching list item.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QListWidget;
class QTabBar;
class QWidget;
class ScriptEditor;

class DocumentManager : public QObject {
    Q_OBJECT
public:
    // Records 0..1000: at most 1001 documents.
    static constexpr int kLastIndex = 1000;
    static constexpr int kRecords = kLastIndex + 1;

    struct Document {
        QString name;
        QString path;
        bool modified = false;
        QString text; // while the document is not in the editor
    };

    // The filter of the file dialog DLG.
    static QString scriptFilter();

    DocumentManager(QWidget* window, QListWidget* list, QTabBar* tabs, ScriptEditor* editor,
                    QObject* parent = nullptr);

    // VEK2.Dateicount: the last index in use, -1 when no document is open.
    int dateicount() const { return m_dateicount; }
    int activeIndex() const { return m_active; }
    const Document& record(int index) const;
    // The document's current text (from the editor for the active one).
    QString documentText(int index) const;
    // The last record whose path equals `path` exactly, -1 when none.
    int findOpen(const QString& path) const;

    // DateiÖffnen: opens the file as a document or activates it when it is open.
    // Returns the document's index, -1 when nothing was opened.
    int dateiOeffnen(const QString& path, const QString& name);
    QString getDateien(int index, int item) const;
    void setDateien(int index, const QString& name, const QString& path);

    // The Datei menu.
    void neu();
    void oeffnen();
    void neuLaden();
    void speichern();
    void alleSpeichern();
    void schliessen();
    void alleSchliessen();
    // Saves document i (asking for a file name when it has none). False when it was
    // not saved (cancelled, refused or failed); the document then keeps its mark.
    bool saveDocument(int index);
    // Closes document a without asking.
    void closeDocument(int a);
    // A new INI document with the given text (name "*Neu.ini", modified, no path).
    void newIniDocument(const QString& text);

    // Replaces the editor's selection with `text`; with `stepPast` the caret then
    // stands behind the inserted text with nothing selected.
    void insertAtCaret(const QString& text, bool stepPast);

    // Selects list item i, which activates document i.
    void selectItem(int index);

    // Enable rules of the Datei menu and the toolbar.
    bool canCreate() const { return m_dateicount < kLastIndex; }
    bool hasSelection() const;
    bool hasActive() const { return m_active >= 0; }

    // The project-changed flag: set by every open, create and close.
    bool projectChanged() const { return m_projectChanged; }
    void setProjectChanged(bool on) { m_projectChanged = on; }

    // Sets the editor's language for a document name: INI for names ending in ".INI",
    // Daedalus otherwise. Filled by the highlighting build.
    std::function<void(ScriptEditor*, bool ini)> languageHook;

signals:
    // A document was written to `path` (feeds the recent-file list).
    void documentSaved(const QString& path);

private:
    void onEditorChanged();
    void onListRowChanged(int row);
    void onTabChanged(int index);
    void activate(int index);
    void refreshMark(int index);
    int appendRecord(const QString& name, const QString& path, bool modified, const QString& text);
    bool writeDocument(int index, const QString& path);
    void applyLanguage(const QString& name);
    void clearEditor();

    QWidget* m_window;
    QListWidget* m_list;
    QTabBar* m_tabs;
    ScriptEditor* m_editor;
    QList<Document> m_docs;
    int m_dateicount = -1;
    int m_active = -1;
    bool m_projectChanged = false;
    QString m_lastFolder;
};
