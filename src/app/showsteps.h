#pragma once
// Named steps run one after the other once the program has started (VELMORA_SHOW): how
// scripts/screenshots.sh brings each window up without a person at the screen. Steps are
// separated by ";":
//   NAME              a menu item or toolbar button of the main window, triggered
//   WINDOW/CONTROL    a button of a shown window (by objectName), clicked
//   WINDOW/CONTROL=X  a line edit or combo box gets the text X, a tab widget shows tab X
//                     (counted from 0), a check box is checked (X = 1) or cleared (X = 0)
//   open:PATH         the file opened as a document, as DateiÖffnen does
//   caret:TEXT        the caret put before the first TEXT of the active document
//   file:PATH         the next file dialog (open, save or folder) answers PATH at once,
//                     without showing itself; give it before the step that asks
// A step waits until its target is there (the main window, a shown window and its
// control). One whose target does not come within the patience, a menu item that stays
// disabled for a few seconds (a window not in this build), or a step that cannot be done
// ends the run: `done` is called with false and a message naming the step.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;
class VEK2;

class ShowSteps : public QObject {
    Q_OBJECT
public:
    struct Step {
        enum class Kind { Action, Click, Set, Open, Caret, File };
        Kind kind = Kind::Action;
        QString window; // Click, Set
        QString name;   // Action, Click, Set: the objectName
        QString value;  // Set, Open, Caret, File
        QString text;   // the step as written, for messages
    };
    // Reads a list of steps; empty steps (";;", a final ";") are left out. False with a
    // message for a step that is not understood.
    static bool parse(const QString& text, QList<Step>* steps, QString* error);

    enum class Outcome { Done, Waiting, Disabled, Failed };
    // Tries a step once against the main window `main` (may be null while only the scan
    // window is shown). File steps are kept by the run itself, not here. Buttons and menu items fire on the next turn of the event loop, so
    // that a window they open does not hold up the steps.
    static Outcome tryStep(const Step& step, VEK2* main, QString* error);

    // Runs `steps`, trying the current one every 50 ms and leaving `pauseMs` after each for
    // the window it opened to show and paint. Deletes itself after calling `done`.
    ShowSteps(QList<Step> steps, std::function<VEK2*()> mainWindow, int patienceMs, int pauseMs,
              std::function<void(bool ok, const QString& message)> done, QObject* parent = nullptr);
    ~ShowSteps() override;
    void start();

private:
    void tick();
    void finish(bool ok, const QString& message);

    QList<Step> m_steps;
    std::function<VEK2*()> m_main;
    int m_patience;
    int m_pause;
    std::function<void(bool, const QString&)> m_done;
    QTimer* m_timer = nullptr;
    int m_next = 0;
    int m_waited = 0;
    int m_disabledFor = 0;
    class FileAnswers;
    std::unique_ptr<FileAnswers> m_files; // installed over the prompts by the first file step
};
