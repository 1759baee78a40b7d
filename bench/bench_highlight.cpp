// Helper of bench/highlight.sh: with the keyword store filled from a whole script
// tree, times the highlighting build, one key-up that refills the suggestion list and
// one that narrows it, styling a large script from scratch and restyling after one
// typed character. Prints the median of several runs of each, in milliseconds.
//   bench_highlight GOTHIC_SRC BIG_SCRIPT
#include "widgets/sortedlistwidget.h"
#include "base/textfile.h"
#include "editor/lexer.h"
#include "editor/scripteditor.h"
#include "knowledge/completion.h"
#include "knowledge/completioncontroller.h"
#include "knowledge/highlighting.h"
#include "knowledge/keywordstore.h"
#include "knowledge/scandriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs `prepare` untimed, then `work` timed, `n` times; the median in ms.
double timeIt(int n, const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(ms);
}

void report(const char* what, double ms, double goal)
{
    std::printf("%-34s median %8.3f ms   goal <= %5.1f ms   %s\n", what, ms, goal, ms <= goal ? "ok" : "OVER");
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_highlight GOTHIC_SRC BIG_SCRIPT\n");
        return 2;
    }
    const QString src = QString::fromLocal8Bit(argv[1]);
    const QString big = QString::fromLocal8Bit(argv[2]);
    // A private program folder holding the shipped word file and engine declarations.
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/velmora");
    for (const QString& f : QDir(shipped).entryList(QDir::Files))
        QFile::copy(shipped + u'/' + f, home.path() + u'/' + f);

    KeywordStore& store = KeywordStore::instance();
    ScanDriver driver(store);
    driver.run(src);
    std::printf("store: %lld instances, %lld functions, %lld variables, %lld constants, %lld classes\n",
                (long long)store.InstanceList.size(), (long long)store.FuncList.size(),
                (long long)store.VarList.size(), (long long)store.ConstList.size(), (long long)store.ClassList.size());

    QWidget w;
    w.resize(1000, 800);
    auto* ed = new ScriptEditor(&w);
    ed->setObjectName(QStringLiteral("Ausgabe"));
    ed->setGeometry(0, 0, 1000, 800);
    auto* npc = new QComboBox(&w);
    npc->setObjectName(QStringLiteral("Npc"));
    auto* topic = new QComboBox(&w);
    topic->setObjectName(QStringLiteral("Topic"));
    Highlighting& h = Highlighting::instance();
    h.setLanguage(ed, Highlighting::Language::Daedalus);
    HighlightTargets targets;
    targets.editor = ed;
    targets.lists = HighlightTargets::intoComboBoxes(npc, topic);
    h.buildDefinitions(targets);
    std::printf("completion words: %lld\n", (long long)h.completionWords().size());
    report("BuildDefinitions", timeIt(9, nullptr, [&] { h.buildDefinitions(targets); }), 100);
    if (qEnvironmentVariableIsSet("BENCH_PARTS")) {
        const StoreNames names = storeNamesOf(store);
        const QString wf = h.completionWords().isEmpty() ? QString() : QStringLiteral("/C1\nx\n");
        std::printf("  store names %.3f ms\n", timeIt(9, nullptr, [&] { (void)storeNamesOf(store); }));
        std::printf("  build logic %.3f ms\n", timeIt(9, nullptr, [&] { (void)buildHighlighting(wf, defaultColourTable(), names); }));
        std::printf("  styler %.3f ms\n", timeIt(9, nullptr, [&] { DefinitionStyler st(h.daedalus()); }));
        std::printf("  npc combo (%lld) %.3f ms\n", (long long)names.npcs.size(), timeIt(9, nullptr, [&] {
            npc->clear();
            for (int i = 0; i < names.npcs.size(); ++i)
                npc->addItem(names.npcs[i].first, i + 1);
        }));
    }

    // Key-up: a first letter on an empty list refills it; one more letter narrows.
    auto* list = new SortedListWidget(&w);
    CompletionController cc(ed, list);
    WordCompletion& wc = cc.completion();
    ed->setWholeText(QStringLiteral("func void x() { Npc_G"));
    ed->setSelection(17, 17); // behind the N
    report("key-up, refill (N)", timeIt(21, [&] { list->clear(); }, [&] { wc.keyUp('N'); }), 2);
    ed->setSelection(21, 21); // behind Npc_G
    report("key-up, narrow (Npc_G)", timeIt(21, [&] {
        list->clear();
        completionFilter(QStringLiteral("Npc_"), list);
        list->addItem(QStringLiteral("Npc_Zzz")); // not full: the next key narrows
    }, [&] { wc.keyUp('G'); }), 2);

    // Styling the big script from scratch.
    using B = QsciScintillaBase;
    if (ed->loadFile(big) != TextFile::Result::Ok) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(big));
        return 1;
    }
    const long len = ed->SendScintilla(B::SCI_GETLENGTH);
    report("style whole script", timeIt(9, [&] { ed->SendScintilla(B::SCI_CLEARDOCUMENTSTYLE); },
                                        [&] { ed->SendScintilla(B::SCI_COLOURISE, 0, -1); }), 30);
    if (ed->SendScintilla(B::SCI_GETENDSTYLED) != len) {
        std::fprintf(stderr, "the script was not styled to its end\n");
        return 1;
    }

    // Typing one character in the middle: the editor restyles from the changed line
    // to the end of what it shows.
    const long lines = ed->SendScintilla(B::SCI_GETLINECOUNT);
    const long mid = lines / 2;
    const long onScreen = std::max<long>(ed->SendScintilla(B::SCI_LINESONSCREEN), 50);
    const long at = ed->SendScintilla(B::SCI_POSITIONFROMLINE, mid) + 3;
    const long to = ed->SendScintilla(B::SCI_POSITIONFROMLINE, std::min(lines - 1, mid + onScreen));
    ed->SendScintilla(B::SCI_COLOURISE, 0, -1);
    report("restyle after one typed character", timeIt(21, [&] {
        ed->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(at), "x");
    }, [&] { ed->SendScintilla(B::SCI_COLOURISE, at, to); }), 2);
    if (ed->SendScintilla(B::SCI_GETENDSTYLED) < to) {
        std::fprintf(stderr, "the changed lines were not restyled\n");
        return 1;
    }
    std::printf("(script: %ld bytes, %ld lines; restyled %ld lines)\n", len, lines, onScreen);
    return 0;
}
