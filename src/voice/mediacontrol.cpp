/*
 * Builds four tool buttons and a status label around an AudioBackend it reparents to itself, and
 * keeps them in step through refresh(). refresh runs on each backend state change, after each
 * click, on each switch change and every 100 ms while playing or recording. Prev, play and stop
 * call the backend directly; record only emits RecordClick for the owner. Play errors are shown
 * from Play_Click, device failures through the failed signal.
 */
#include "voice/mediacontrol.h"

#include "widgets/prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

// A red filled circle, 18 px wide, centred on a transparent 32 px pixmap.
QIcon recordIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(QRectF(7, 7, 18, 18));
    return QIcon(pm);
}

QToolButton* button(QWidget* parent, const char* name, const QIcon& icon, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(icon);
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tip);
    b->setAutoRaise(false);
    return b;
}

} // namespace

MediaControl::MediaControl(AudioBackend* backend, QWidget* parent)
    : QWidget(parent)
    , m_backend(backend)
{
    setObjectName(QStringLiteral("MMControl1"));
    // As a child of the control, the backend is deleted with it after the destructor has closed
    // it.
    m_backend->setParent(this);
    QStyle* st = style();
    m_prev = button(this, "Prev", st->standardIcon(QStyle::SP_MediaSkipBackward), tr("Zum Anfang"));
    m_play = button(this, "Play", st->standardIcon(QStyle::SP_MediaPlay), tr("Abspielen"));
    m_stop = button(this, "Stop", st->standardIcon(QStyle::SP_MediaStop), tr("Anhalten"));
    m_record = button(this, "Record", recordIcon(), tr("Aufnehmen"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    // Wide enough for its longest text, so that the window does not move as it changes.
    const QFontMetrics fm = m_status->fontMetrics();
    // "000,0" stands for the widest seconds text up to three digits; 4 px spare.
    m_status->setMinimumWidth(std::max(fm.horizontalAdvance(tr("Aufnahme läuft: %1 s").arg(QStringLiteral("000,0"))),
                                  fm.horizontalAdvance(tr("Keine Datei geöffnet")))
        + 4);
    m_clock = new QTimer(this);
    // Fast enough for the one decimal of seconds shown.
    m_clock->setInterval(100);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_prev);
    row->addWidget(m_play);
    row->addWidget(m_stop);
    row->addWidget(m_record);
    row->addSpacing(8);
    row->addWidget(m_status, 1);

    connect(m_prev, &QToolButton::clicked, this, &MediaControl::Prev_Click);
    connect(m_play, &QToolButton::clicked, this, &MediaControl::Play_Click);
    connect(m_stop, &QToolButton::clicked, this, &MediaControl::Stop_Click);
    connect(m_record, &QToolButton::clicked, this, &MediaControl::Record_Click);
    connect(m_backend, &AudioBackend::stateChanged, this, &MediaControl::refresh);
    connect(m_backend, &AudioBackend::playEnded, this, &MediaControl::Done);
    connect(m_backend, &AudioBackend::failed, this, &MediaControl::showFailure);
    connect(m_clock, &QTimer::timeout, this, &MediaControl::refresh);
    refresh();
}

MediaControl::~MediaControl()
{
    // An unsaved recording is dropped, the devices let go.
    disconnect(m_backend, nullptr, this, nullptr);
    m_backend->close();
}

void MediaControl::setPlayEnabled(bool on)
{
    m_playSwitch = on;
    refresh();
}

void MediaControl::setStopEnabled(bool on)
{
    m_stopSwitch = on;
    refresh();
}

void MediaControl::setRecordEnabled(bool on)
{
    m_recordSwitch = on;
    refresh();
}

void MediaControl::refresh()
{
    const AudioBackend::State s = m_backend->state();
    const bool idle = s == AudioBackend::State::Stopped;
    // Rewinding is possible when stopped or while playing, under the play switch.
    m_prev->setEnabled(m_playSwitch && (idle || s == AudioBackend::State::Playing));
    m_play->setEnabled(m_playSwitch && idle);
    m_stop->setEnabled(m_stopSwitch && (s == AudioBackend::State::Playing || s == AudioBackend::State::Recording));
    m_record->setEnabled(m_recordSwitch && idle);
    // German number format, e.g. 12.5 seconds shows as "12,5".
    const QString secs = QLocale(QLocale::German).toString(m_backend->seconds(), 'f', 1);
    switch (s) {
    case AudioBackend::State::Closed:
        m_status->setText(tr("Keine Datei geöffnet"));
        break;
    case AudioBackend::State::Stopped:
        // With both the play and record switches off, a stopped file shows no text.
        m_status->setText(m_playSwitch || m_recordSwitch ? tr("Bereit") : QString());
        break;
    case AudioBackend::State::Playing:
        m_status->setText(tr("Wiedergabe %1 s").arg(secs));
        break;
    case AudioBackend::State::Recording:
        m_status->setText(tr("Aufnahme läuft: %1 s").arg(secs));
        break;
    }
    const bool active = s == AudioBackend::State::Playing || s == AudioBackend::State::Recording;
    // Started only when not yet running, because QTimer::start would restart the interval on every
    // refresh, including those the timer triggers itself.
    if (active && !m_clock->isActive())
        m_clock->start();
    else if (!active)
        m_clock->stop();
}

void MediaControl::Prev_Click()
{
    m_backend->prev();
    refresh();
}

void MediaControl::Play_Click()
{
    if (!m_backend->play())
        Prompts::instance().message(window(), m_backend->errorString(), tr("Abspielen"), Prompts::Icon::Critical);
    refresh();
}

void MediaControl::Stop_Click()
{
    m_backend->stop();
    // Emitted after the backend has stopped, so the handler sees the Stopped state.
    emit StopClick();
    refresh();
}

void MediaControl::Record_Click()
{
    // With a direct connection the owner's handler has opened the file and started recording
    // before refresh() runs.
    emit RecordClick();
    refresh();
}

void MediaControl::showFailure(const QString& message)
{
    // The backend has already switched to Stopped; refresh() updates the buttons after the message
    // is closed.
    Prompts::instance().message(window(), message, tr("Sprachaufnahme"), Prompts::Icon::Critical);
    refresh();
}
