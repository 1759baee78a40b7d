#pragma once
// The clean-up helper ClearScripts ("Highlight-hilfe zum Scripte bereinigen"), in four
// frames: the tree's source list, the folders to be emptied (dialogues, NPCs), the filter
// step that restricts the keyword store to the names declared in those folders, and the
// occurrence step that notes in Entries.vek2 where the other scripts use them. Both steps
// drive the scan window and wait for its end with the timer ParserEnde.
#include "knowledge/scriptcleanup.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class ClearScripts : public QWidget {
    Q_OBJECT
public:
    struct Context {
        // Builds the highlighting definitions from the store (BuildDefinitions), which
        // rewrites the keywords file.
        std::function<void()> buildDefinitions;
    };

    explicit ClearScripts(Context context, QWidget* parent = nullptr);
    ~ClearScripts() override;

    // Handlers.
    void SRC_Change();
    void Command1_Click(); // "Durchsuchen"
    void Check1_Click();
    void Check2_Click();
    void Command2_Click(); // filter step
    void Command3_Click(); // occurrence step
    void ParserEnde_Timer();

    // The folder texts as they stand in PathDia and PathNpc.
    QString pathDia() const;
    QString pathNpc() const;
    // True while one of the two steps waits for its scan.
    bool scanning() const { return m_step != Step::None; }

signals:
    // The window has closed, by whatever way.
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    enum class Step { None, Filter, Occurrences };

    void setStatus(int progress, const QString& text);
    void updateCommand2();
    // Runs the scan of the scan window's path for `step`; afterwards takes back what a
    // scan that did not end leaves behind.
    void runScan(Step step);
    void scanDidNotEnd(Step step, bool cancelled);
    // Puts the lists set aside back after the filter step's scan, with the scan's new
    // entries when it ended.
    void mergeSetAside(bool withScanned);

    Context m_ctx;
    QLineEdit* m_src;
    QPushButton* m_command1;
    QCheckBox* m_check1;
    QLabel* m_pathDia;
    QCheckBox* m_check2;
    QLabel* m_pathNpc;
    QPushButton* m_command2;
    QLabel* m_status;
    QProgressBar* m_pb;
    QLabel* m_lblVar;
    QLabel* m_lblConst;
    QLabel* m_lblInstance;
    QLabel* m_lblfunc;
    QLabel* m_lblClass;
    QTimer* m_parserEnde;
    QPushButton* m_command3;
    QLabel* m_label1;

    Step m_step = Step::None;
    // The declarations before the filter step emptied them, and the lists it sets aside.
    std::optional<ScriptCleanup::Declarations> m_before;
    std::optional<ScriptCleanup::SetAside> m_setAside;
    bool m_closed = false;
};
