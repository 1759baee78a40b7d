#pragma once
// The scan window GothicParser ("Syntax-filter"): chooses the source list (or script,
// keywords file, project) to scan, runs the scan into the keyword store with its
// progress shown, and hands over to the main window at the end.
#include "knowledge/scandriver.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class GothicParser : public QWidget {
    Q_OBJECT
public:
    explicit GothicParser(QWidget* parent = nullptr);
    ~GothicParser() override;

    // The program's one scan window, created when first asked for.
    static GothicParser* instance();
    // True when the window has been created (and not destroyed).
    static bool exists();
    // Shows the scan window; a window that was closed loads anew (its path and check box
    // from the settings, Erfolg false), as at its first showing.
    static GothicParser* showWindow();

    // True once a scan (or the loading of the keywords file) has ended; false when the
    // window loads and when the clean-up helper starts its scan.
    static bool Erfolg;
    // True while the clean-up helper's occurrence scan runs.
    static bool clear;

    // Shows the main window; set by the program's start. Without it the window looks
    // for a top-level window named VEK2 and shows it.
    static std::function<void()> showMainWindow;
    // True while the clean-up helper's end timer runs (the end of a scan then does not
    // show the main window); set by the clean-up helper.
    static std::function<bool()> parserEndeRunning;
    // Clean-up mode: true when a script is to be skipped; set by the clean-up helper.
    static std::function<bool(const QString& path)> cleanupSkip;
    // False while the clean-up helper scans: its scans read the chosen scripts alone,
    // without the program folder's Externals.d.
    static bool scanExternals;

    // The program's start with the scan window: shows it; a file argument naming an
    // existing file other than a keywords file or project is scanned at once, Erfolg is
    // set and the main window shown (returns true: the caller gives the editor the
    // Daedalus language); otherwise, when Check1 is set, the stored path is scanned.
    static bool startUp(const QString& fileArgument);

    // The scan driver ("Filterung"): scans the path in Textbox1.
    void Button1_Click();
    // "Abbrechen": loads the keywords file instead of a scan, then closes the window.
    // While a scan runs it gives that scan up instead.
    void Command1_Click();
    // "Durchsuchen": chooses a file.
    void Button2_Click();
    void Check1_Click();

    // True while a scan runs.
    bool busy() const { return m_busy; }
    // How the last scan of Button1_Click ended. Closing the window while a list is
    // scanned gives the scan up after the script at hand (Cancelled).
    ScanDriver::Outcome lastOutcome() const { return m_lastOutcome; }

    QLineEdit* textbox1() const { return m_textbox1; }
    QCheckBox* check1() const { return m_check1; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void formLoad();
    void applyCaptions();
    void updateButton1();
    void refresh(bool force);
    void doShowMainWindow();

    QLineEdit* m_textbox1;
    QPushButton* m_button2;
    QPushButton* m_button1;
    QPushButton* m_command1;
    QLabel* m_labDatei;
    QLineEdit* m_labLine1;
    QProgressBar* m_pb;
    QCheckBox* m_check1;

    bool m_busy = false;
    bool m_cancelRequested = false;
    ScanDriver::Outcome m_lastOutcome = ScanDriver::Outcome::Missing;
    bool m_unloaded = false;
    QString m_shownPath;
    int m_line = 0;
    int m_pbValue = 0;
    int m_pbMax = 250;
    qint64 m_lastRefresh = -1000;
};
