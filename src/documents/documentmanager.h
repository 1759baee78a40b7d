#pragma once
// The table of open documents behind the main window's document list oD and tab strip
// oD2. The main window has one editor; each open document has a text buffer of its own
// (with its undo history), and the editor shows the active one. The record of a
// document that is not shown holds its text as well. Switching is driven by the list:
// selecting list item i makes record i active; clicking a tab selects the matching list
// item. Caret, selection and scroll position of each document survive a switch.
#include "editor/scripteditor.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QListWidget;
class QTabBar;
class QWidget;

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
    // Datei neu laden: asks first when the document was changed; afterwards the text
    // equals the file and the mark goes. One undo step brings the old text back.
    void neuLaden();
    void speichern();
    // Speichern unter…: the active document under a name the user chooses. False when
    // it was not saved.
    bool speichernUnter();
    void alleSpeichern();
    // Schließen and Alle Schließen ask about every changed document as the main window's
    // closing does: Ja saves (a save that fails or is cancelled keeps the document
    // open), Nein closes without saving, Abbrechen keeps it open.
    void schliessen();
    void alleSchliessen();
    // Closes every document without asking (unsaved changes are lost).
    void closeAllWithoutAsking();
    // The question about a changed document ("… wurde geändert. Soll sie hier: …
    // gespeichert werden?"). Unchanged documents are not asked about (Discarded).
    enum class SaveAnswer { Saved, Discarded, Cancelled };
    SaveAnswer askToSave(int index);
    // Saves document i (asking for a file name when it has none). False when it was
    // not saved (cancelled, refused or failed); the document then keeps its mark.
    bool saveDocument(int index);
    // Saves document i under a name the user chooses (the dialog starts in its folder).
    bool saveDocumentAs(int index);
    // Closes document a without asking.
    void closeDocument(int a);
    // Closes document a after asking about its changes; false when it stays open.
    bool closeDocumentAsking(int a);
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
    // A document was opened, created, closed, activated, renamed, marked or unmarked.
    void documentsChanged();

private:
    // Where the file dialogs start: the last folder used, else the scanned tree's.
    QString dialogFolder() const;
    void onEditorChanged();
    void onListRowChanged(int row);
    void onTabChanged(int index);
    void activate(int index);
    void refreshMark(int index);
    int appendRecord(const QString& name, const QString& path, bool modified, const QString& text);
    // Writes the document's text; on failure `why` holds the German reason (empty when
    // the user refused replacing unencodable characters).
    bool writeDocument(int index, const QString& path, QString* why);
    void setTabCaption(int index, const QString& caption);
    void storeView();
    void applyLanguage(const QString& name);
    void clearEditor();

    QWidget* m_window;
    QListWidget* m_list;
    QTabBar* m_tabs;
    ScriptEditor* m_editor;
    QList<Document> m_docs;
    // Per record: its text buffer once it has been shown, and where the view stood.
    struct Buffer {
        std::optional<QsciDocument> doc;
        ScriptEditor::ViewState view;
    };
    QList<Buffer> m_buffers;
    int m_dateicount = -1;
    int m_active = -1;
    bool m_projectChanged = false;
    QString m_lastFolder;
};
