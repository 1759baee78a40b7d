#pragma once
// The window SuchenInDateien ("Dateien Durchsuchen"): searches a term in every file of
// a folder tree that matches a filter, lists the hits, optionally replaces them, and
// opens a hit in the main window. The search runs on a worker thread; the window takes
// its hits in batches, so it stays responsive on whole script trees.
#include "tools/filesearch.h"

#include <QList>
#include <QMutex>
#include <QWidget>
#include <atomic>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

class SuchenInDateien : public QWidget {
    Q_OBJECT
public:
    explicit SuchenInDateien(QWidget* parent = nullptr);
    ~SuchenInDateien() override;

    // The number of hits of the current search (hit k is row k of ListView1).
    int Fundcounter() const { return int(m_hits.size()); }
    // The number of files searched by the current search.
    int Dateicount() const { return m_files; }
    const FileSearch::Hit& hit(int k) const { return m_hits.at(k); }

    // The start folder (the folder tree's current folder).
    QString folder() const;
    void setFolder(const QString& path);

    bool isSearching() const { return m_thread != nullptr; }
    bool lineTextEnabled() const { return m_lineText; }

    void Command1_Click();

signals:
    // A hit was clicked: the main window opens `path` (named `name`) through DateiÖffnen
    // and selects the `length` characters from `column` on in line `line` (both from 0)
    // of the text as it stands there, which may differ from the file when it is open and
    // changed.
    void openHit(const QString& path, const QString& name, int line, int column, int length);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListView1_ItemClick(QTreeWidgetItem* item);
    void ListView1_ColumnClick(int column);
    void Drive1_Change(int index);
    void takePending(int most);
    void poll();
    void finish();
    void progressStep();
    void stopSearch();
    // Scrolls the folder tree to the start folder, its parents open; again as the file
    // system model has read the folders on the way (it reads them in the background).
    void revealFolder();

    QLineEdit* m_suchWort = nullptr;
    QLineEdit* m_filter = nullptr;
    QLineEdit* m_ersetzText = nullptr;
    QCheckBox* m_check1 = nullptr;
    QComboBox* m_drive1 = nullptr;
    QTreeView* m_d = nullptr;
    QFileSystemModel* m_model = nullptr;
    QPushButton* m_command1 = nullptr;
    QProgressBar* m_pb = nullptr;
    QLabel* m_fertig1 = nullptr;
    QTreeWidget* m_listView1 = nullptr;
    QTimer* m_poll = nullptr;

    bool m_lineText = true;
    QString m_term; // the term of the current search (its length selects a hit)
    QString m_startFolder;
    QString m_shownFolder; // the folder setFolder chose, while it is the current one
    QList<FileSearch::Hit> m_hits;
    int m_files = 0;

    // Shared with the worker thread.
    QThread* m_thread = nullptr;
    std::atomic_bool m_cancel { false };
    QMutex m_lock;
    QList<FileSearch::Hit> m_pending;
    QString m_currentFile;
    int m_filesSeen = 0;
    FileSearch::Summary m_summary;
};
