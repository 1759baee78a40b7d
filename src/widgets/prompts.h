#pragma once
// The one seam through which every message box and file dialog goes. The real
// implementation shows QMessageBox and QFileDialog; a test installs ScriptedPrompts,
// which records every text and answers from a script.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

class Prompts {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    // A file dialog. `filter` is in the "Beschreibung|*.d|Alle|*.*" form the system's
    // texts use; `filterIndex` counts from 0.
    struct FileRequest {
        QString title;
        QString filter;
        int filterIndex = 0;
        QString directory;
        QString fileName; // a bare name in `directory`, or a full path
        // A save dialog asks before it names an existing file.
        bool confirmOverwrite = true;
    };

    virtual ~Prompts() = default;

    virtual Answer message(QWidget* parent, const QString& text, const QString& title = {},
                           Icon icon = Icon::None, Buttons buttons = Buttons::Ok) = 0;
    // The chosen path, or an empty string when the user cancelled.
    virtual QString openFile(QWidget* parent, const FileRequest& request) = 0;
    virtual QString saveFile(QWidget* parent, const FileRequest& request) = 0;
    virtual QString folder(QWidget* parent, const QString& title, const QString& directory) = 0;

    // The installed prompts (the real ones unless a test installed others).
    static Prompts& instance();
    // Installs `p` (not owned); nullptr restores the real prompts.
    static void install(Prompts* p);

    // "Text|*.d|Alle|*.*" to Qt's "Text (*.d);;Alle (*.*)" form.
    static QString toQtFilter(const QString& filter);
};

class WidgetPrompts : public Prompts {
public:
    Answer message(QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    QString openFile(QWidget* parent, const FileRequest& request) override;
    QString saveFile(QWidget* parent, const FileRequest& request) override;
    QString folder(QWidget* parent, const QString& title, const QString& directory) override;
};

// For tests: records every prompt and answers from queues. An empty answer queue
// answers Ok / Yes (whichever the buttons offer first) and cancels file dialogs.
class ScriptedPrompts : public Prompts {
public:
    struct Record {
        QString kind; // "message", "open", "save", "folder"
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString filter;
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;

    QList<Answer> answers;
    QStringList files;
    QList<Record> records;
    // The last file request as it was made.
    FileRequest lastRequest;

    // Texts of the recorded message boxes, in order.
    QStringList messages() const;

    Answer message(QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    QString openFile(QWidget* parent, const FileRequest& request) override;
    QString saveFile(QWidget* parent, const FileRequest& request) override;
    QString folder(QWidget* parent, const QString& title, const QString& directory) override;
};
