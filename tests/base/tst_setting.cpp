// Typed settings: what a stored text reads as, and the names they are kept under.
#include "base/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Every row writes under a settings file of its own. m_dir lives as long as the test object, so
// all of those files go away together when the run ends.
class TstSetting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void numbers_data();
    void numbers();
    void switches_data();
    void switches();
    void numberedKeys();

private:
    QTemporaryDir m_dir;
};

// A fresh settings file for every test row.
void TstSetting::init()
{
    // The counter is static, so it keeps counting across all slots and rows, giving s1.ini, s2.ini
    // and so on. Reusing a name would let text stored by an earlier row show through in a later
    // one.
    static int n = 0;
    qputenv("VELMORA_SETTINGS", m_dir.filePath(QStringLiteral("s%1.ini").arg(++n)).toUtf8());
}

void TstSetting::numbers_data()
{
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    QTest::addColumn<double>("expected");
    // 12045 is what ScaleW reads when the key is absent, and the not-a-number row expects the same
    // value.
    QTest::newRow("missing") << QString() << 12045.0;
    QTest::newRow("number") << QStringLiteral("9000") << 9000.0;
    // Blanks around the digits are expected to be ignored, so " 150 " reads as 150.
    QTest::newRow("blanks") << QStringLiteral(" 150 ") << 150.0;
    QTest::newRow("not a number") << QStringLiteral("breit") << 12045.0;
}

void TstSetting::numbers()
{
    QFETCH(QString, stored);
    QFETCH(double, expected);
    // The test checks isNull rather than isEmpty, so only the rows marked as missing leave the
    // Scale/W key unwritten under titleApp().
    if (!stored.isNull())
        SettingsStore::set(SettingsStore::titleApp(), QStringLiteral("Scale"), QStringLiteral("W"), stored);
    QCOMPARE(Settings::ScaleW.value(), expected);
}

void TstSetting::switches_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("missing") << QString() << false;
    QTest::newRow("True") << QStringLiteral("True") << true;
    QTest::newRow("true") << QStringLiteral("true") << true;
    QTest::newRow("False") << QStringLiteral("False") << false;
    // "-1" reads as true and "0" as false, while text the reader does not know falls back to
    // false, just like a missing key.
    QTest::newRow("-1") << QStringLiteral("-1") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("junk") << QStringLiteral("vielleicht") << false;
}

void TstSetting::switches()
{
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    if (!stored.isNull())
        SettingsStore::set(SettingsStore::folderApp(), QStringLiteral("Settings"), QStringLiteral("WEU"), stored);
    QCOMPARE(Settings::SuppressCompletion.value(), expected);
    // Written back in the form the store has always held.
    Settings::SuppressCompletion.set(true);
    QCOMPARE(SettingsStore::get(SettingsStore::folderApp(), QStringLiteral("Settings"), QStringLiteral("WEU")),
             QStringLiteral("True"));
    Settings::ScanAtStart.set(true);
    QCOMPARE(SettingsStore::get(SettingsStore::titleApp(), QStringLiteral("AutoStart"), QStringLiteral("Start")),
             QStringLiteral("1"));
}

void TstSetting::numberedKeys()
{
    // The number is appended after a space, so "3" becomes the key "Datei 3" in group AlteDatei.
    Settings::RecentFile.set(QStringLiteral("C:\\mod\\a.d"), QStringLiteral("3"));
    QCOMPARE(SettingsStore::get(SettingsStore::titleApp(), QStringLiteral("AlteDatei"), QStringLiteral("Datei 3")),
             QStringLiteral("C:\\mod\\a.d"));
    // A number that was never written reads as the placeholder "(keine Datei)" rather than as
    // empty text.
    QCOMPARE(Settings::RecentFile.value(QStringLiteral("4")), QStringLiteral("(keine Datei)"));
    // EditorMacro takes a group and a number: group "Ausgabe" with "7" becomes key "Macro7",
    // stored under "Editor" where the others use titleApp().
    Settings::EditorMacro.set(QStringLiteral("abc"), QStringLiteral("Ausgabe"), QStringLiteral("7"));
    QCOMPARE(SettingsStore::get(QStringLiteral("Editor"), QStringLiteral("Ausgabe"), QStringLiteral("Macro7")),
             QStringLiteral("abc"));
    QCOMPARE(Settings::EditorMacro.value(QStringLiteral("Ausgabe"), QStringLiteral("7")), QStringLiteral("abc"));
    // Here the number is appended without a space, giving "Color12", and the colour is stored as
    // the decimal text of the integer.
    Settings::Colour.set(0x00ff8000, QStringLiteral("12"));
    QCOMPARE(SettingsStore::get(SettingsStore::titleApp(), QStringLiteral("Settings"), QStringLiteral("Color12")),
             QString::number(0x00ff8000));
}

QTEST_GUILESS_MAIN(TstSetting)
#include "tst_setting.moc"
