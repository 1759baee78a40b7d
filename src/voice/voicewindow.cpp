/*
 * Builds the controls that the voice recorder windows share and wires their clicks to
 * VoiceSession. Subclasses supply the selected line and its existence mark through the virtual
 * hooks. Each handler reads selectedFile() afresh, hands the work to the session and shows any
 * failure through Prompts. The create and delete handlers then reapply the button rules, and the
 * 100 ms timer reapplies them too, so a mark changed elsewhere reaches the buttons within a tenth
 * of a second. Closing the window closes the media backend.
 */
#include "voice/voicewindow.h"

#include "voice/mediacontrol.h"
#include "voice/qtaudiobackend.h"
#include "widgets/prompts.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Trebuchet MS where it is installed, else the closest sans-serif font present.
QFont captionFont()
{
    QFont f;
    f.setFamilies({ QStringLiteral("Trebuchet MS"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Sans Serif") });
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(24);
    f.setBold(true);
    return f;
}

} // namespace

VoiceWindow::VoiceWindow(AudioBackend* backend, const VoiceFolder& folder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_session(backend ? *backend : *new QtAudioBackend, folder)
{
    Text_Ausgabe = new QLabel(this);
    Text_Ausgabe->setObjectName(QStringLiteral("Text_Ausgabe"));
    Text_Ausgabe->setFont(captionFont());
    Text_Ausgabe->setAlignment(Qt::AlignCenter);
    Text_Ausgabe->setFrameShape(QFrame::Box);
    Text_Ausgabe->setWordWrap(true);
    Text_Ausgabe->setTextFormat(Qt::PlainText);
    Text_Ausgabe->setMinimumHeight(60);

    m_step2a = new QLabel(
        tr("Schritt 2a) Klicken sie hier, um die Datei zu erstellen, wenn sie noch nicht vorhanden sein sollte:"),
        this);
    m_step2a->setObjectName(QStringLiteral("Schritt2a"));
    m_step2a->setWordWrap(true);
    m_step2b = new QLabel(tr("Schritt 2b) Klicken sie hier, um die Datei zu löschen:"), this);
    m_step2b->setObjectName(QStringLiteral("Schritt2b"));
    m_step2b->setWordWrap(true);
    m_step3 = new QLabel(tr("Schritt 3) Klicken sie hier, um die Datei zu bearbeiten:"), this);
    m_step3->setObjectName(QStringLiteral("Schritt3"));
    m_step3->setWordWrap(true);
    Datei_erstellen = new QPushButton(tr("Datei erstellen"), this);
    Datei_erstellen->setObjectName(QStringLiteral("Datei_erstellen"));
    Command1 = new QPushButton(tr("Datei löschen"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // The media control is built on the session's backend, so its buttons and the session's calls
    // act on the same open file.
    MMControl1 = new MediaControl(&m_session.media(), this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    connect(Datei_erstellen, &QPushButton::clicked, this, &VoiceWindow::Datei_erstellen_Click);
    connect(Command1, &QPushButton::clicked, this, &VoiceWindow::Command1_Click);
    connect(MMControl1, &MediaControl::RecordClick, this, &VoiceWindow::MMControl1_RecordClick);
    connect(MMControl1, &MediaControl::StopClick, this, &VoiceWindow::MMControl1_StopClick);
    connect(MMControl1, &MediaControl::Done, this, &VoiceWindow::MMControl1_Done);
    connect(Timer1, &QTimer::timeout, this, &VoiceWindow::Timer1_Timer);
    // The timer runs while the window exists, and each tick only recomputes the enabled states.
    Timer1->start();
}

VoiceWindow::~VoiceWindow() = default;

void VoiceWindow::prepareSpeechFolder()
{
    QString error;
    if (!m_session.folder().ensureSpeechFolder(&error))
        Prompts::instance().message(this, error, windowTitle(), Prompts::Icon::Exclamation);
}

void VoiceWindow::selectEntry(const QString& fileName, const QString& text)
{
    m_session.select(fileName);
    Text_Ausgabe->setText(text);
    applyButtonRules();
}

void VoiceWindow::applyButtonRules()
{
    // No selected file counts as not existing whatever the mark says, so with nothing selected
    // only "Datei erstellen" is on.
    const VoiceSession::Buttons b = VoiceSession::buttonRules(!selectedFile().isEmpty() && markedExisting());
    Datei_erstellen->setEnabled(b.create);
    Command1->setEnabled(b.remove);
    MMControl1->setPlayEnabled(b.media);
    MMControl1->setStopEnabled(b.media);
    MMControl1->setRecordEnabled(b.media);
}

void VoiceWindow::Timer1_Timer()
{
    applyButtonRules();
}

void VoiceWindow::Datei_erstellen_Click()
{
    const QString file = selectedFile();
    // With no line selected the subclass decides what to do, and by default nothing happens.
    if (file.isEmpty()) {
        createWithoutSelection();
        return;
    }
    const VoiceSession::Box box = m_session.create(file);
    // The box is critical when the file could not be confirmed on disk, and informational
    // otherwise.
    Prompts::instance().message(this, box.text, {}, box.error ? Prompts::Icon::Critical : Prompts::Icon::Information);
    applyButtonRules();
}

void VoiceWindow::Command1_Click()
{
    const QString file = selectedFile();
    if (file.isEmpty()) {
        Prompts::instance().message(this, tr("Keine Datei gewählt!"), tr("Datei löschen"), Prompts::Icon::Critical);
        return;
    }
    QString error;
    // markedForDeletion, not markedExisting, decides whether the file is deleted. A true result
    // clears the mark, which also happens when nothing was deleted because the mark was not set.
    if (m_session.remove(file, markedForDeletion(), &error))
        clearExistingMark();
    else
        Prompts::instance().message(this, error, tr("Datei löschen"), Prompts::Icon::Critical);
    applyButtonRules();
}

void VoiceWindow::MMControl1_RecordClick()
{
    const QString file = selectedFile();
    // With no selection the click is ignored without a message, unlike "Datei löschen".
    if (file.isEmpty())
        return;
    QString error;
    if (!m_session.record(file, &error))
        Prompts::instance().message(this, error, tr("Aufnehmen"), Prompts::Icon::Critical);
}

void VoiceWindow::MMControl1_StopClick()
{
    QString error;
    if (!m_session.stopped(&error))
        Prompts::instance().message(this, error, tr("Aufnehmen"), Prompts::Icon::Critical);
}

void VoiceWindow::MMControl1_Done()
{
    m_session.playEnded();
}

void VoiceWindow::closeEvent(QCloseEvent* e)
{
    // The backend is closed so that the voice file is not left open once the window closes.
    m_session.media().close();
    QWidget::closeEvent(e);
}
