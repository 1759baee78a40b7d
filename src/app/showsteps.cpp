/*
 * Parses a semicolon-separated list of steps into Step records and plays them back against the
 * running program, one step per timer tick. parse turns the text into a list. The ShowSteps
 * object's single-shot timer calls tick, which passes the current step to tryStep and, depending
 * on the Outcome, moves on after the pause, polls again every 50 ms, or ends the run through
 * finish. File steps never reach tryStep: tick queues their paths in a FileAnswers object that it
 * installs as the global Prompts, so later file dialogs are answered without showing, and the
 * destructor puts the earlier prompts back. finish reports through the done callback and then
 * deletes the object.
 */
#include "app/showsteps.h"

#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "widgets/prompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace {

// Only a visible top-level widget with this objectName counts, so a hidden window of the same name
// is treated as absent and Click and Set steps keep waiting until it is shown. With several
// matches the first in the list wins.
QWidget* shownWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

} // namespace

// Answers file dialogs from the paths the file steps gave, in order; everything else (and
// a file dialog with no path left) goes to the prompts that were installed before.
class ShowSteps::FileAnswers : public Prompts {
public:
    // Keeps the earlier prompts without owning them; they must outlive this object, because every
    // fallback and the restore in ShowSteps' destructor use them.
    explicit FileAnswers(Prompts* before)
        : m_before(before)
    {
    }
    // Filled by tick, one entry per file step, and consumed from the front by whichever file
    // dialog comes next, whatever its kind: a path meant for a save dialog is taken by an open
    // dialog that happens to come first.
    QStringList paths;
    Prompts* before() const { return m_before; }

    // Messages are never answered from the queue; they always go to the earlier prompts.
    Answer message(QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons) override
    {
        return m_before->message(parent, text, title, icon, buttons);
    }
    QString openFile(QWidget* parent, const FileRequest& request) override
    {
        // takeFirst removes the path, so each file step answers exactly one dialog; once the queue
        // is empty the real dialog appears again.
        return paths.isEmpty() ? m_before->openFile(parent, request) : paths.takeFirst();
    }
    QString saveFile(QWidget* parent, const FileRequest& request) override
    {
        return paths.isEmpty() ? m_before->saveFile(parent, request) : paths.takeFirst();
    }
    QString folder(QWidget* parent, const QString& title, const QString& directory) override
    {
        return paths.isEmpty() ? m_before->folder(parent, title, directory) : paths.takeFirst();
    }

private:
    Prompts* m_before;
};

// Splits on every ';' with no escape, so a path or text holding a semicolon is cut in two. The
// prefixes are tested before '=' and '/', so "open:a/b=c" is an Open step with value "a/b=c". On
// failure, steps holds the steps parsed before the bad one.
bool ShowSteps::parse(const QString& text, QList<Step>* steps, QString* error)
{
    steps->clear();
    for (const QString& raw : text.split(u';')) {
        const QString t = raw.trimmed();
        if (t.isEmpty())
            continue;
        Step s;
        s.text = t;
        if (t.startsWith(QLatin1String("open:"))) {
            s.kind = Step::Kind::Open;
            // mid(5) drops the five characters of "open:"; the rest is not trimmed again, so
            // "open: x" keeps its leading space.
            s.value = t.mid(5);
        } else if (t.startsWith(QLatin1String("caret:"))) {
            s.kind = Step::Kind::Caret;
            s.value = t.mid(6);
        } else if (t.startsWith(QLatin1String("file:"))) {
            s.kind = Step::Kind::File;
            s.value = t.mid(5);
        } else {
            // Only the first '=' splits: in "Dlg/edit=a=b" the target is "Dlg/edit" and the value
            // "a=b". Likewise the first '/' separates window from control, so "A/B/C" names
            // control "B/C" in window "A".
            const qsizetype eq = t.indexOf(u'=');
            const QString target = eq < 0 ? t : t.left(eq);
            const qsizetype slash = target.indexOf(u'/');
            if (slash < 0) {
                s.kind = Step::Kind::Action;
                s.name = target;
            } else {
                // Without '=' a windowed step is a Click; with it, a Set, whose value may be empty
                // ("Dlg/edit=" clears a line edit).
                s.kind = eq < 0 ? Step::Kind::Click : Step::Kind::Set;
                s.window = target.left(slash);
                s.name = target.mid(slash + 1);
                s.value = eq < 0 ? QString() : t.mid(eq + 1);
            }
            // A bare name with '=' (such as "mnuX=1") has no window to look in, so it is rejected
            // rather than taken as an action.
            if (eq >= 0 && s.kind == Step::Kind::Action) {
                *error = QStringLiteral("Schritt \"%1\": ein Wert braucht FENSTER/ELEMENT=WERT").arg(t);
                return false;
            }
        }
        // Open, Caret and File need a non-empty value; the others need a name, and Click and Set
        // also need a window. Example: "Dlg/" and "/btn" fail with "Name fehlt", and "open:" fails
        // with "Text fehlt".
        const bool wantsText = s.kind == Step::Kind::Open || s.kind == Step::Kind::Caret || s.kind == Step::Kind::File;
        const bool missing = wantsText ? s.value.isEmpty()
                                       : (s.name.isEmpty() || (s.kind != Step::Kind::Action && s.window.isEmpty()));
        if (missing) {
            *error = QStringLiteral("Schritt \"%1\": %2 fehlt")
                         .arg(t, wantsText ? QStringLiteral("Text") : QStringLiteral("Name"));
            return false;
        }
        steps->append(s);
    }
    return true;
}

// Waiting means the target is not there yet, Disabled applies only to a menu item that exists but
// is disabled, Failed comes with a message for a step that cannot succeed, and Done means the step
// was carried out or queued.
ShowSteps::Outcome ShowSteps::tryStep(const Step& s, VEK2* main, QString* error)
{
    switch (s.kind) {
    case Step::Kind::Action: {
        // While only the scan window is open, main is null or hidden and the step waits.
        if (!main || !main->isVisible())
            return Outcome::Waiting;
        // The registry first; items that a part adds to a menu itself are found by name.
        QAction* a = main->actions().contains(s.name) ? main->action(s.name) : main->findChild<QAction*>(s.name);
        if (!a) {
            *error = QStringLiteral("Schritt \"%1\": kein Menüpunkt dieses Namens").arg(s.text);
            return Outcome::Failed;
        }
        if (!a->isEnabled())
            return Outcome::Disabled;
        // Done is returned before the action has run; the pause tick leaves after Done gives it
        // time to take effect.
        QMetaObject::invokeMethod(a, &QAction::trigger, Qt::QueuedConnection);
        return Outcome::Done;
    }
    case Step::Kind::Click:
    case Step::Kind::Set: {
        QWidget* w = shownWindow(s.window);
        QWidget* c = w ? w->findChild<QWidget*>(s.name) : nullptr;
        // A missing or disabled control only waits here; it fails through the patience counted in
        // tick.
        if (!c || !c->isEnabled())
            return Outcome::Waiting;
        if (s.kind == Step::Kind::Click) {
            auto* b = qobject_cast<QAbstractButton*>(c);
            if (!b) {
                *error = QStringLiteral("Schritt \"%1\": kein Knopf").arg(s.text);
                return Outcome::Failed;
            }
            QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
            return Outcome::Done;
        }
        // The control's type decides how the value is applied, trying a line edit first; a widget
        // that matches none of these kinds fails.
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            e->setText(s.value);
        } else if (auto* box = qobject_cast<QComboBox*>(c)) {
            // An editable combo box takes any text; a fixed one must hold an entry with exactly
            // that text, since findText matches exactly and case-sensitively by default.
            if (box->isEditable())
                box->setEditText(s.value);
            else if (box->findText(s.value) >= 0)
                box->setCurrentIndex(box->findText(s.value));
            else {
                *error = QStringLiteral("Schritt \"%1\": kein solcher Eintrag").arg(s.text);
                return Outcome::Failed;
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(c)) {
            bool ok = false;
            // "2" selects the third tab; "-1", "x" or a number not below count() fail.
            const int i = s.value.toInt(&ok);
            if (!ok || i < 0 || i >= tabs->count()) {
                *error = QStringLiteral("Schritt \"%1\": keine solche Registerkarte").arg(s.text);
                return Outcome::Failed;
            }
            tabs->setCurrentIndex(i);
        } else if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable()) {
            // Any value other than "1" clears the box, so "0", "no" or an empty value all uncheck
            // it.
            b->setChecked(s.value == QLatin1String("1"));
        } else {
            *error = QStringLiteral("Schritt \"%1\": dieses Element nimmt keinen Wert").arg(s.text);
            return Outcome::Failed;
        }
        return Outcome::Done;
    }
    case Step::Kind::Open:
        if (!main || !main->isVisible())
            return Outcome::Waiting;
        // Runs at once, not queued, and a negative result counts as failure. The document's name
        // is the file-name part of the path, e.g. "C:/mod/a.d" gives "a.d".
        if (main->DateiOeffnen(s.value, QFileInfo(s.value).fileName()) < 0) {
            *error = QStringLiteral("Schritt \"%1\": die Datei wurde nicht geöffnet").arg(s.text);
            return Outcome::Failed;
        }
        return Outcome::Done;
    case Step::Kind::Caret: {
        ScriptEditor* e = main && main->isVisible() ? main->ausgabe() : nullptr;
        if (!e)
            return Outcome::Waiting;
        // Finds the first occurrence, case-sensitive; the selection is collapsed at its start so
        // the caret stands just before the text.
        const qsizetype at = e->wholeText().indexOf(s.value);
        if (at < 0) {
            *error = QStringLiteral("Schritt \"%1\": der Text steht nicht im Dokument").arg(s.text);
            return Outcome::Failed;
        }
        e->setSelection(int(at), int(at));
        e->ensureCursorVisible();
        e->setFocus();
        return Outcome::Done;
    }
    // File steps are handled in tick; one passed to tryStep directly falls out of the switch and
    // fails with the message below.
    case Step::Kind::File:
        break;
    }
    *error = QStringLiteral("Schritt \"%1\": nur im Ablauf").arg(s.text);
    return Outcome::Failed;
}

// The timer is a single-shot child, so each tick must restart it; nothing runs until start is
// called.
ShowSteps::ShowSteps(QList<Step> steps, std::function<VEK2*()> mainWindow, int patienceMs, int pauseMs,
                     std::function<void(bool, const QString&)> done, QObject* parent)
    : QObject(parent)
    , m_steps(std::move(steps))
    , m_main(std::move(mainWindow))
    , m_patience(patienceMs)
    , m_pause(pauseMs)
    , m_done(std::move(done))
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ShowSteps::tick);
}

// The earlier prompts are put back only while this run's FileAnswers is still the installed one;
// prompts installed since are left in place. Queued paths no dialog took are dropped with the
// object.
ShowSteps::~ShowSteps()
{
    if (m_files && &Prompts::instance() == m_files.get())
        Prompts::install(m_files->before());
}

void ShowSteps::start()
{
    // A zero delay makes the first tick run on the next turn of the event loop, not inside start.
    m_timer->start(0);
}

void ShowSteps::tick()
{
    constexpr int kPoll = 50;
    // A menu item stays disabled only for a moment after a document opens; one that stays
    // so longer belongs to a window this build does not have.
    constexpr int kDisabledPatience = 3000;
    // An empty list finishes at once with success.
    if (m_next >= m_steps.size()) {
        finish(true, QStringLiteral("Schritte ausgeführt"));
        return;
    }
    QString error;
    const Step& s = m_steps.at(m_next);
    // File steps take no time: the path is queued and the next step runs on the next turn without
    // the pause, so a following Click finds its answer already waiting. Only the first file step
    // installs FileAnswers; later ones reuse it.
    if (s.kind == Step::Kind::File) {
        if (!m_files) {
            m_files = std::make_unique<FileAnswers>(&Prompts::instance());
            Prompts::install(m_files.get());
        }
        m_files->paths.append(s.value);
        ++m_next;
        m_timer->start(0);
        return;
    }
    // The main window is asked for again on every tick, because it may be created while the steps
    // run.
    switch (tryStep(s, m_main ? m_main() : nullptr, &error)) {
    case Outcome::Done:
        ++m_next;
        // Both counters are reset, so the patience applies to each step on its own.
        m_waited = 0;
        m_disabledFor = 0;
        m_timer->start(m_pause);
        return;
    case Outcome::Failed:
        finish(false, error);
        return;
    case Outcome::Disabled:
        // Disabled ticks count against both limits. With patience 10000 a disabled item fails once
        // more than 3000 ms have passed; with patience 2000 the lower limit applies. Time is
        // counted in poll units, not measured.
        m_disabledFor += kPoll;
        if (m_disabledFor > std::min(kDisabledPatience, m_patience)) {
            finish(false, QStringLiteral("Schritt \"%1\": der Menüpunkt bleibt gesperrt").arg(s.text));
            return;
        }
        [[fallthrough]];
    case Outcome::Waiting:
        m_waited += kPoll;
        if (m_waited > m_patience) {
            // Example: with patience 5000 the step fails on the tick where m_waited reaches 5050,
            // and the message reads "nach 5 s".
            finish(false, QStringLiteral("Schritt \"%1\": nach %2 s nicht bereit").arg(s.text).arg(m_patience / 1000.0));
            return;
        }
        m_timer->start(kPoll);
        return;
    }
}

void ShowSteps::finish(bool ok, const QString& message)
{
    // The timer is stopped first so no tick runs after the report. deleteLater defers the
    // deletion, so done may still use this object, and the destructor then restores the prompts.
    m_timer->stop();
    if (m_done)
        m_done(ok, message);
    deleteLater();
}
