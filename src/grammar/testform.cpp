/*
 * A fixed-size top-level window that parses the given editor's text with the grammar table
 * Daedalus.cgt from the program folder and appends one coloured status line per run. The
 * constructor builds the widgets and then calls Form_Load, which puts the table path and the
 * editor text into hidden fields. cmdParse_Click reloads the table and steps the engine until
 * statusFor reports an ending message. writeStatus then appends that message's line and moves the
 * progress bar to its line number. The buttons are off during a run, and parsed is emitted at its
 * end, also when the table could not be loaded.
 */
#include "grammar/testform.h"

#include "base/programfolder.h"
#include "widgets/prompts.h"
#include "editor/scripteditor.h"
#include "grammar/scriptcheck.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TestForm::TestForm(ScriptEditor* ausgabe, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ausgabe(ausgabe)
{
    setObjectName(QStringLiteral("TestForm"));
    setWindowTitle(tr("Deadalus Parser"));

    Frame2 = new QGroupBox(tr("Zustandsanzeige"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    txtParseTree = new QTextEdit(Frame2);
    txtParseTree->setObjectName(QStringLiteral("txtParseTree"));
    txtParseTree->setReadOnly(true);
    txtParseTree->setLineWrapMode(QTextEdit::NoWrap);
    auto* frameLayout = new QVBoxLayout(Frame2);
    frameLayout->addWidget(txtParseTree);

    cmdParse = new QPushButton(tr("Parsen"), this);
    cmdParse->setObjectName(QStringLiteral("cmdParse"));
    cmdClose = new QPushButton(tr("Ende"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setShortcut(QKeySequence(Qt::Key_Escape)); // the cancel button

    p1 = new QProgressBar(this);
    p1->setObjectName(QStringLiteral("p1"));
    p1->setTextVisible(false);
    // Progress bar and warning stay hidden until the first run.
    p1->setVisible(false);

    Label3
        = new QLabel(tr("Bitte unterbrechen Sie den Vorgang NICHT! Dies würde zum Absturtz des Programs und damit zu "
                        "Datenverlust führen."),
            this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setVisible(false);
    Label4 = new QLabel(
        tr("Hier wird die GOLD Parser Engine verwendet. Evtl. können Ungenauigkeiten auftreten. Der Parser "
           "ersetzt NICHT den Gothic Parser. "),
        this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);

    // Hidden holders.
    txtCGTFilePath = new QLineEdit(this);
    txtCGTFilePath->setObjectName(QStringLiteral("txtCGTFilePath"));
    txtCGTFilePath->setVisible(false);
    txtTestInput = new QPlainTextEdit(this);
    txtTestInput->setObjectName(QStringLiteral("txtTestInput"));
    txtTestInput->setVisible(false);
    chkTrimReductions = new QCheckBox(tr("Trim Reductions"), this);
    chkTrimReductions->setObjectName(QStringLiteral("chkTrimReductions"));
    // The hidden option is checked, so runs trim reductions.
    chkTrimReductions->setChecked(true);
    chkTrimReductions->setVisible(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdParse);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(Frame2, 1);
    top->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addWidget(p1);
    main->addWidget(Label3);
    main->addWidget(Label4);

    connect(cmdParse, &QPushButton::clicked, this, &TestForm::cmdParse_Click);
    connect(cmdClose, &QPushButton::clicked, this, &TestForm::cmdClose_Click);

    // Fixed at 560 by 330 and centred on the primary screen's available area; without a primary
    // screen it stays where it is.
    setFixedSize(560, 330);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // Called last, after every widget exists, because it writes into the hidden holders.
    Form_Load();
}

void TestForm::Form_Load()
{
    txtCGTFilePath->setText(ProgramFolder::file(QStringLiteral("Daedalus.cgt")));
    txtTestInput->setPlainText(m_ausgabe ? m_ausgabe->wholeText() : QString());
}

void TestForm::cmdParse_Click()
{
    // 1. The text again, progress shown, buttons off for the run.
    const QString text = m_ausgabe ? m_ausgabe->wholeText() : QString();
    txtTestInput->setPlainText(text);
    Label3->setVisible(true);
    p1->setVisible(true);
    p1->setMinimum(0);
    // At least 1: an empty editor would give a 0..0 range, which QProgressBar draws as a busy
    // indicator.
    p1->setMaximum(std::max(1, m_ausgabe ? m_ausgabe->lineCount() : 0));
    p1->setValue(0);
    cmdParse->setEnabled(false);
    cmdClose->setEnabled(false);

    // 2. The table.
    if (!m_engine.loadCompiledGrammar(txtCGTFilePath->text())) {
        Prompts::instance().message(
            this, QStringLiteral("Daedalus.CGT nicht gefunden!"), QString(), Prompts::Icon::Critical);
    } else {
        // 3. and 4.
        m_engine.openText(text);
        m_engine.setTrimReductions(chkTrimReductions->isChecked());
        for (;;) {
            // Steps the parse one message at a time; statusFor answers false for messages that do
            // not end the parse, so the loop runs until one that does.
            const Gold::ParseEngine::Message m = m_engine.parse();
            Gold::StatusLine line;
            if (Gold::statusFor(m, m_engine, line)) {
                // writeStatus calls statusFor again to build the line it writes.
                writeStatus(m);
                break;
            }
        }
    }
    // 5.
    Label3->setVisible(false);
    cmdParse->setEnabled(true);
    cmdClose->setEnabled(true);
    // Emitted after every run, whether the table loaded or not.
    emit parsed();
}

void TestForm::writeStatus(Gold::ParseEngine::Message m)
{
    Gold::StatusLine line;
    Gold::statusFor(m, m_engine, line);
    // A cursor at the document end, so each run's line is appended below the earlier ones in its
    // own colour.
    QTextCursor c(txtParseTree->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setForeground(QColor(line.red, line.green, line.blue));
    c.insertText(line.text() + QStringLiteral("\r\n"), f);
    txtParseTree->setTextCursor(c);
    txtParseTree->ensureCursorVisible();
    p1->setValue(std::clamp(line.line, p1->minimum(), p1->maximum()));
}

void TestForm::cmdClose_Click()
{
    close();
}
