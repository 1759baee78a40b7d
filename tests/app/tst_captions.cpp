// The caption file Captions.ini in every window it names: the main window, the scan
// window, the teacher form and the search window, also when they are made after the file
// was applied or made anew; the other tool windows keep their own texts.
#include "app/vek2.h"
#include "base/captionfile.h"
#include "base/textcodec.h"
#include "knowledge/gothicparser.h"
#include "testutil.h"
#include "widgets/prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The texts of every named button, label, check box, text box and frame of a window.
QMap<QString, QString> textsOf(const QWidget* w)
{
    QMap<QString, QString> out;
    for (const QWidget* c : w->findChildren<QWidget*>()) {
        if (c->objectName().isEmpty())
            continue;
        if (auto* b = qobject_cast<const QAbstractButton*>(c))
            out.insert(c->objectName(), b->text());
        else if (auto* l = qobject_cast<const QLabel*>(c))
            out.insert(c->objectName(), l->text());
        else if (auto* e = qobject_cast<const QLineEdit*>(c))
            out.insert(c->objectName(), e->text());
        else if (auto* g = qobject_cast<const QGroupBox*>(c))
            out.insert(c->objectName(), g->title());
    }
    out.insert(QStringLiteral("<title>"), w->windowTitle());
    return out;
}

QWidget* window(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The text of the control of that name that shows in `w` itself (not in one of the tool
// windows it owns).
QString text(QWidget* w, const char* control)
{
    for (QWidget* c : w->findChildren<QWidget*>(QLatin1String(control)))
        if (c->window() == w)
            return c->property("text").toString();
    return QStringLiteral("<none>");
}

// The tool windows the caption file does not name, opened through the main window's
// menu items.
const char* const kOthers[][2] = { { "mnuToolDateiVergleich", "DateiVergleich" }, { "mnuSrcErstellen", "srcErstellen" },
    { "mnuToolRiesenDScript", "RiesenScript" }, { "mnuParserParsen", "TestForm" }, { "mnuEditItem", "Itemmanager" },
    { "mnuEditNpc", "NpcManager" }, { "PasteDialog", "Dialogmanager" }, { "mnuToolsClearScripts", "ClearScripts" } };

QMap<QString, QMap<QString, QString>> othersOf(VEK2& main)
{
    QMap<QString, QMap<QString, QString>> out;
    for (const auto& o : kOthers) {
        main.setEnabled(true);
        main.action(QLatin1String(o[0]))->trigger();
        QWidget* w = window(QLatin1String(o[1]));
        if (!w) {
            out.insert(QLatin1String(o[1]), { { QStringLiteral("<missing>"), QString() } });
            continue;
        }
        out.insert(QLatin1String(o[1]), textsOf(w));
        w->close();
    }
    main.setEnabled(true);
    return out;
}

} // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyNamedWindow();
    void toolWindowsOpenBefore();
    void shortFile();
    void missingFile();
    void ampersandShown_data();
    void ampersandShown();

private:
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void TestCaptions::init()
{
    m_home = std::make_unique<TestUtil::IsolatedHome>(true);
    m_prompts = std::make_unique<ScriptedPrompts>();
    Prompts::install(m_prompts.get());
    GothicParser::showMainWindow = [] {};
}

void TestCaptions::cleanup()
{
    CaptionFile::applied().clear();
    if (GothicParser::exists())
        delete GothicParser::instance();
    GothicParser::showMainWindow = nullptr;
    Prompts::install(nullptr);
    m_prompts.reset();
    m_home.reset();
}

void TestCaptions::everyNamedWindow()
{
    // The other windows as they are without a caption file.
    VEK2 plain;
    plain.show();
    const auto othersBefore = othersOf(plain);

    // 92 lines "Zeile n", with CR LF, LF and CR line ends, a Windows-1252 umlaut, a byte
    // the code page leaves undefined, an empty line, and lines beyond the 92nd.
    QByteArray file;
    for (int i = 1; i <= 95; ++i) {
        QByteArray line = "Zeile " + QByteArray::number(i);
        if (i == 71)
            line = "St\xE4rke!";
        if (i == 88)
            line = "Such\x81";
        if (i == 89)
            line.clear();
        file += line + (i == 30 ? "\n" : i == 31 ? "\r" : "\r\n");
    }
    writeFile(m_home->file(QStringLiteral("Captions.ini")), file);

    VEK2 main;
    main.show();
    main.applyCaptionFile();
    const auto zeile = [](int n) { return QStringLiteral("Zeile %1").arg(n); };

    // The main window at once.
    QCOMPARE(main.findChild<QMenu*>(QStringLiteral("mnuData"))->title(), zeile(1));
    QCOMPARE(main.findChild<QMenu*>(QStringLiteral("mnuExternals"))->title(), zeile(22));
    QCOMPARE(main.action(QStringLiteral("mnuHelpCompile"))->text(), zeile(24));
    QCOMPARE(main.findChild<QMenu*>(QStringLiteral("mnuParser"))->title(), zeile(28));
    QCOMPARE(main.action(QStringLiteral("mnuParserParsen"))->text(), zeile(30));
    QCOMPARE(main.findChild<QMenu*>(QStringLiteral("mnuPickPocket"))->title(), zeile(31));
    QCOMPARE(main.action(QStringLiteral("mnuToolsClearScripts"))->text(), zeile(42));
    for (int line : { 45, 46, 47, 48, 49, 50, 51, 52, 53, 60, 64 }) {
        const char* control = CaptionFile::targets()[line - 1].control;
        QCOMPARE(text(&main, control), zeile(line));
    }

    // The scan window, made after the file was applied.
    GothicParser* scan = GothicParser::showWindow();
    for (int line = 65; line <= 70; ++line)
        QCOMPARE(text(scan, CaptionFile::targets()[line - 1].control), zeile(line));

    // The teacher form, at each opening: it is made anew every time.
    auto* lehrerButton = main.findChild<QPushButton*>(QStringLiteral("Command12"));
    for (int opening = 0; opening < 2; ++opening) {
        lehrerButton->click();
        QWidget* lehrer = window(QStringLiteral("Lehrer"));
        QVERIFY(lehrer);
        auto* atr = lehrer->findChild<QListWidget*>(QStringLiteral("Atr"));
        QCOMPARE(atr->count(), 17);
        QCOMPARE(atr->item(0)->text(), QStringLiteral("Stärke!"));
        for (int i = 1; i < 17; ++i)
            QCOMPARE(atr->item(i)->text(), zeile(71 + i));
        // The entries' positions still decide: ticking "Zeile 72" is dexterity.
        QCOMPARE(atr->item(1)->checkState(), Qt::Unchecked);
        lehrer->close();
        QTRY_VERIFY(!window(QStringLiteral("Lehrer")));
    }

    // The search window.
    main.action(QStringLiteral("mnuEditSearch"))->trigger();
    QWidget* search = window(QStringLiteral("SuchenInDateien"));
    QVERIFY(search);
    QCOMPARE(text(search, "Command1"), QStringLiteral("Such\u0081"));
    QCOMPARE(text(search, "Label1"), QString()); // an empty line empties the caption
    QCOMPARE(text(search, "Label2"), zeile(90));
    QCOMPARE(text(search, "Label3"), zeile(91));
    QCOMPARE(text(search, "Check1"), zeile(92));
    search->close();

    // The windows the file does not name keep their texts; no line of another window's
    // Command1 or Label1 lands on theirs.
    const auto othersAfter = othersOf(main);
    for (auto it = othersBefore.begin(); it != othersBefore.end(); ++it) {
        QVERIFY2(!it.value().contains(QStringLiteral("<missing>")), qPrintable(it.key()));
        QCOMPARE(othersAfter.value(it.key()), it.value());
    }
}

void TestCaptions::toolWindowsOpenBefore()
{
    QByteArray file;
    for (int i = 1; i <= 92; ++i)
        file += "Zeile " + QByteArray::number(i) + "\r\n";
    writeFile(m_home->file(QStringLiteral("Captions.ini")), file);
    // The search window and the parser window are open (they belong to the main window)
    // when the file is applied: each control takes the line of its own window.
    VEK2 main;
    main.show();
    main.action(QStringLiteral("mnuEditSearch"))->trigger();
    main.action(QStringLiteral("mnuParserParsen"))->trigger();
    QWidget* search = window(QStringLiteral("SuchenInDateien"));
    QWidget* parser = window(QStringLiteral("TestForm"));
    QVERIFY(search && parser);
    const QString parserLabel3 = text(parser, "Label3");
    main.applyCaptionFile();
    QCOMPARE(text(&main, "Command1"), QStringLiteral("Zeile 49"));
    QCOMPARE(text(&main, "Label3"), QStringLiteral("Zeile 47"));
    QCOMPARE(text(&main, "Label4"), QStringLiteral("Zeile 48"));
    QCOMPARE(text(search, "Command1"), QStringLiteral("Zeile 88"));
    QCOMPARE(text(search, "Label3"), QStringLiteral("Zeile 91"));
    QCOMPARE(text(parser, "Label3"), parserLabel3);
}

void TestCaptions::shortFile()
{
    // Three lines, the last without a line end: only those change.
    writeFile(m_home->file(QStringLiteral("Captions.ini")), "File\r\nClose\r\nClose all");
    VEK2 main;
    main.show();
    main.applyCaptionFile();
    QCOMPARE(main.findChild<QMenu*>(QStringLiteral("mnuData"))->title(), QStringLiteral("File"));
    QCOMPARE(main.action(QStringLiteral("mnuDataCloseAll"))->text(), QStringLiteral("Close all"));
    QCOMPARE(main.action(QStringLiteral("mnuDataExit"))->text(), QStringLiteral("Beenden"));
    main.findChild<QPushButton*>(QStringLiteral("Command12"))->click();
    QWidget* lehrer = window(QStringLiteral("Lehrer"));
    QVERIFY(lehrer);
    QCOMPARE(lehrer->findChild<QListWidget*>(QStringLiteral("Atr"))->item(0)->text(), QStringLiteral("Stärke"));
    lehrer->close();
    QCOMPARE(text(GothicParser::showWindow(), "Button1"), QStringLiteral("Filterung"));
}

void TestCaptions::missingFile()
{
    VEK2 main;
    main.show();
    main.applyCaptionFile();
    QCOMPARE(main.findChild<QMenu*>(QStringLiteral("mnuData"))->title(), QStringLiteral("Datei"));
    main.action(QStringLiteral("mnuEditSearch"))->trigger();
    QWidget* search = window(QStringLiteral("SuchenInDateien"));
    QVERIFY(search);
    QCOMPARE(text(search, "Command1"), QStringLiteral("Suche"));
    search->close();
}

void TestCaptions::ampersandShown_data()
{
    // A caption's "&" is the character: menus, menu items, buttons and check boxes take
    // it doubled (they read a single one as a shortcut mark), labels, text boxes and list
    // entries as it is.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("stored");
    QTest::newRow("main menu") << 1 << "A && B";
    QTest::newRow("main menu item") << 2 << "A && B";
    QTest::newRow("main label") << 45 << "A & B";
    QTest::newRow("main button") << 49 << "A && B";
    QTest::newRow("scan button") << 65 << "A && B";
    QTest::newRow("scan label") << 68 << "A & B";
    QTest::newRow("scan text box") << 69 << "A & B";
    QTest::newRow("scan check box") << 70 << "A && B";
    QTest::newRow("teacher list entry") << 71 << "A & B";
    QTest::newRow("search label") << 89 << "A & B";
    QTest::newRow("search check box") << 92 << "A && B";
}

void TestCaptions::ampersandShown()
{
    QFETCH(int, line);
    QFETCH(QString, stored);
    QByteArray file;
    for (int i = 1; i <= 92; ++i)
        file += "A & B\r\n";
    writeFile(m_home->file(QStringLiteral("Captions.ini")), file);
    VEK2 main;
    main.show();
    main.applyCaptionFile();
    const CaptionFile::Target& t = CaptionFile::targets()[line - 1];
    const QLatin1String owner(t.window);
    QString shown;
    if (owner == QLatin1String("VEK2")) {
        shown = text(&main, t.control);
        if (auto* m = main.findChild<QMenu*>(QLatin1String(t.control)))
            shown = m->title();
        else if (shown == QLatin1String("<none>"))
            shown = main.action(QLatin1String(t.control))->text();
    } else if (owner == QLatin1String("GothicParser")) {
        shown = text(GothicParser::showWindow(), t.control);
    } else if (owner == QLatin1String("Lehrer")) {
        main.findChild<QPushButton*>(QStringLiteral("Command12"))->click();
        QWidget* lehrer = window(QStringLiteral("Lehrer"));
        QVERIFY(lehrer);
        shown = lehrer->findChild<QListWidget*>(QStringLiteral("Atr"))->item(0)->text();
        lehrer->close();
    } else {
        main.action(QStringLiteral("mnuEditSearch"))->trigger();
        QWidget* search = window(QStringLiteral("SuchenInDateien"));
        QVERIFY(search);
        shown = text(search, t.control);
        search->close();
    }
    QCOMPARE(shown, stored);
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
