// Helper of bench/lint.sh: problems as they are typed, on a real tree.
//   bench_lint --list SRC          the scripts velmora-cli lint reads, one per line
//   bench_lint --phases SRC        the steps of velmora-cli lint, timed
//   bench_lint --live SRC FILE N   in the main window with FILE open: N times one typed
//                                  character (and its undo); the key handling on the
//                                  main thread (wall and CPU) and the worker time of
//                                  the check that follows, in ms: median, p90, most;
//                                  then the key handling split up (CPU, ms): without
//                                  painting (median, p90, most), painting (median, p90,
//                                  most), the key events alone (median) and the
//                                  listeners run from the event loop (median)
//   bench_lint --keys SRC FILE N   the same keys in the main window without the check
//                                  as you type (the editor's key handling before it)
#include "app/commandline.h"
#include "app/vek2.h"
#include "base/programfolder.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "grammar/liveproblems.h"
#include "knowledge/symbolindex.h"
#include "knowledge/symbolservice.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct Stats {
    double median = 0, p90 = 0, most = 0;
};

Stats stats(std::vector<double> v)
{
    Stats s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p90 = v[v.size() * 9 / 10];
    s.most = v.back();
    return s;
}

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int list(const QString& src)
{
    for (const QString& s : Symbols::scriptsOf(src))
        std::printf("%s\n", qPrintable(s));
    return 0;
}

// The steps of velmora-cli lint, each timed: the list, the index, the voice lines and
// where lines start, the checks.
int phases(const QString& src)
{
    QElapsedTimer t;
    t.start();
    const QStringList scripts = Symbols::scriptsOf(src, Symbols::engineFile());
    const double list = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const auto index = Symbols::buildIndex(scripts, Symbols::engineFile());
    const double build = double(t.nsecsElapsed()) / 1e6;
    Gold::ParseEngine engine;
    engine.loadCompiledGrammar(ProgramFolder::file(QStringLiteral("Daedalus.cgt")));
    std::vector<int> ids;
    for (int id = 0; id < index->fileSlots(); ++id)
        if (index->file(id) && !index->file(id)->engine)
            ids.push_back(id);
    t.restart();
    Lint::VoiceTable voices;
    voices.update(*index, 0);
    const double voice = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const auto names = Lint::checkFiles(*index, ids, nullptr, voices);
    const double checks = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    Lint::VoiceTable again;
    const auto all = Lint::checkFiles(*index, ids, engine.table(), again);
    const double total = double(t.nsecsElapsed()) / 1e6;
    std::printf("list %.1f ms, index %.1f ms, voice lines %.1f ms, name checks %.1f ms, all checks with syntax %.1f ms\n",
                list, build, voice, checks, total);
    return names.size() == all.size() ? 0 : 1;
}

// Times the painting: a window's update request (it paints every widget that waits
// for it and flushes the picture) and a paint event sent outside one. Nested events
// count once, with the outermost.
class PaintTimingApp : public QApplication {
public:
    using QApplication::QApplication;
    bool timing = false;
    double paintCpu = 0;

    bool notify(QObject* receiver, QEvent* e) override
    {
        const bool paint = e->type() == QEvent::UpdateRequest || e->type() == QEvent::Paint;
        if (!timing || !paint || m_inPaint)
            return QApplication::notify(receiver, e);
        m_inPaint = true;
        const double c0 = cpuMs();
        const bool r = QApplication::notify(receiver, e);
        paintCpu += cpuMs() - c0;
        m_inPaint = false;
        return r;
    }

private:
    bool m_inPaint = false;
};

bool settle(LiveProblems* live)
{
    for (int i = 0; i < 20000; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!live->isBusy())
            return true;
        QThread::msleep(1);
    }
    return false;
}

int liveCheck(int argc, char** argv, const QString& src, const QString& name, int n, bool withCheck)
{
    // A program folder of its own with the shipped grammar table and Externals.d.
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    qputenv("VELMORA_SETTINGS", (home.path() + QStringLiteral("/settings.ini")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PaintTimingApp app(argc, argv);
    const QString shipped = ProgramFolder::shippedDataFolder();
    for (const char* f : {"Daedalus.cgt", "Externals.d", "Wordfile.txt"})
        QFile::copy(shipped + u'/' + QLatin1String(f), home.path() + u'/' + QLatin1String(f));
    ProgramFolder::reset();

    SymbolService& service = SymbolService::instance();
    service.indexTree(src, Symbols::indexPath(home.path() + QStringLiteral("/Externals.d")));
    service.waitForBuild();
    QString path;
    for (const QString& s : Symbols::scriptsOf(src))
        if (QFileInfo(s).fileName().compare(name, Qt::CaseInsensitive) == 0)
            path = s;
    if (path.isEmpty()) {
        std::fprintf(stderr, "%s is not in the tree\n", qPrintable(name));
        return 1;
    }
    VEK2 w;
    w.formLoad(CommandLine::parse({}));
    w.show();
    w.DateiOeffnen(path, QFileInfo(path).fileName());
    auto* live = w.findChild<LiveProblems*>(QStringLiteral("LiveProblems"));
    ScriptEditor* e = w.ausgabe();
    if (!live || !settle(live))
        return 1;
    if (!withCheck) {
        // The editor as it was before the check as you type: the same keys without it.
        delete live;
        live = nullptr;
    }
    auto wait = [&] {
        if (live)
            return settle(live);
        // The outline and the index read the text after a pause: waited for the same way.
        for (int i = 0; i < 60; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(10);
        }
        return true;
    };
    // A place in the middle of the text, behind a name: the typed letter makes it
    // another name.
    const QString text = e->wholeText();
    qsizetype at = text.indexOf(QStringLiteral("AI_Output"), text.size() / 2);
    if (at < 0)
        at = text.size() / 2;
    at += 9;
    std::vector<double> keyWall, keyCpu, worker, proper, painting, events, listeners;
    size_t shown = 0; // problems shown after the typed character
    for (int i = 0; i < n; ++i) {
        e->setSelection(int(at), int(at));
        e->setFocus();
        // Placing the caret asks Scintilla for a repaint of the whole text area: done
        // before the key, which it is no part of (a modder typing on has the caret there).
        QCoreApplication::processEvents();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QElapsedTimer t;
        app.paintCpu = 0;
        app.timing = true;
        const double c0 = cpuMs();
        t.start();
        QApplication::sendEvent(e, &press);
        QApplication::sendEvent(e, &release);
        const double c1 = cpuMs();
        const double paintInEvents = app.paintCpu;
        // The change goes out from the event loop: its listeners are part of the key.
        QCoreApplication::processEvents();
        const double c2 = cpuMs();
        app.timing = false;
        keyWall.push_back(double(t.nsecsElapsed()) / 1e6);
        keyCpu.push_back(c2 - c0);
        proper.push_back(c2 - c0 - app.paintCpu);
        painting.push_back(app.paintCpu);
        events.push_back(c1 - c0 - paintInEvents);
        listeners.push_back(c2 - c1 - (app.paintCpu - paintInEvents));
        if (!wait())
            return 1;
        worker.push_back(live ? live->lastCheckMs() : 0);
        shown = live ? live->current().size() : 0; // with the typed character, before the undo
        e->undo();
        if (!wait())
            return 1;
    }
    const Stats kw = stats(keyWall), kc = stats(keyCpu), wk = stats(worker);
    const Stats pr = stats(proper), pa = stats(painting), ev = stats(events), li = stats(listeners);
    std::printf("%.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %zu %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f\n", kw.median,
                kw.p90, kw.most, kc.median, kc.p90, kc.most, wk.median, wk.p90, wk.most,
                shown, pr.median, pr.p90, pr.most, pa.median, pa.p90, pa.most, ev.median,
                li.median);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_lint --list SRC | --phases SRC | --live SRC FILE N | --keys SRC FILE N\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString src = QString::fromLocal8Bit(argv[2]);
    if ((mode == QLatin1String("--live") || mode == QLatin1String("--keys")) && argc > 3)
        return liveCheck(argc, argv, src, QString::fromLocal8Bit(argv[3]), argc > 4 ? atoi(argv[4]) : 21,
                         mode == QLatin1String("--live"));
    QCoreApplication app(argc, argv);
    if (mode == QLatin1String("--list"))
        return list(src);
    if (mode == QLatin1String("--phases"))
        return phases(src);
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
