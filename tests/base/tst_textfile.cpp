// Reading and writing whole files: where a write lands, and that a failed or cancelled
// write leaves the old file as it was.
#include "base/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// When the file cannot be opened the helper returns a marker, so a comparison with the expected
// bytes fails instead of matching an empty read.
QByteArray slurp(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
// Creates the file, or truncates it if it exists, and fills it with the bytes.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TstTextFile : public QObject {
    Q_OBJECT
private slots:
    void readResults();
    void textRoundTrip();
    void writeThroughLinks();
    void refusedTargets();
    void deviceKeptDevice();
    void cancelledWriterKeepsOldFile();
    void failuresSayWhyInGerman_data();
    void failuresSayWhyInGerman();
};

// setup has the form "kind:name", where kind is file, dir or readonly, and it is empty when
// nothing is prepared. Any %1 in why is replaced by the folder path.
void TstTextFile::failuresSayWhyInGerman_data()
{
    QTest::addColumn<QString>("target"); // relative to a fresh folder
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("why");
    QTest::newRow("folder gone") << QStringLiteral("weg/a.d") << QString() << QStringLiteral("Der Ordner \"%1/weg\" existiert nicht (mehr).");
    QTest::newRow("a file where the folder should be") << QStringLiteral("datei/a.d") << QStringLiteral("file:datei")
                                                       << QStringLiteral("\"%1/datei\" ist kein Ordner.");
    QTest::newRow("a folder of that name") << QStringLiteral("ordner") << QStringLiteral("dir:ordner")
                                           << QStringLiteral("Das Ziel ist keine gewöhnliche Datei.");
    QTest::newRow("read-only file") << QStringLiteral("fest.d") << QStringLiteral("readonly:fest.d")
                                    << QStringLiteral("Die Datei ist schreibgeschützt.");
}

void TstTextFile::failuresSayWhyInGerman()
{
    QFETCH(QString, target);
    QFETCH(QString, setup);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString root = QDir::toNativeSeparators(dir.path());
    // Takes the text after the first colon, which is the name to create. With an empty setup none
    // of the branches below runs.
    const QString arg = setup.section(u':', 1);
    if (setup.startsWith(QLatin1String("file:")))
        put(dir.filePath(arg), "x");
    else if (setup.startsWith(QLatin1String("dir:")))
        QVERIFY(QDir(dir.path()).mkdir(arg));
    if (setup.startsWith(QLatin1String("readonly:"))) {
        put(dir.filePath(arg), "alt");
        // Leaves only read permission on the file. If it is still writable, the process ignores
        // permissions, so the expected refusal cannot happen and the row is skipped.
        QFile::setPermissions(dir.filePath(arg), QFile::ReadOwner | QFile::ReadUser);
        if (QFileInfo(dir.filePath(arg)).isWritable())
            QSKIP("running with rights that write into read-only files (root)");
    }
    QString error;
    const TextFile::Result r = TextFile::write(dir.filePath(target), QStringLiteral("neu"), false, &error);
    QVERIFY(r != TextFile::Result::Ok);
    // The path inside the message uses native separators, which is why root was converted above.
    // Rows without %1 are compared as they stand.
    QCOMPARE(error, why.contains(QLatin1String("%1")) ? why.arg(root) : why);
}

void TstTextFile::readResults()
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("a.d"));
    put(f, "0123456789");
    QByteArray b;
    QCOMPARE(TextFile::readBytes(f, &b), TextFile::Result::Ok);
    QCOMPARE(b, QByteArray("0123456789"));
    // The limit is inclusive: a 10-byte file is TooLarge with a limit of 9 and Ok with a limit of
    // 10.
    QCOMPARE(TextFile::readBytes(f, &b, nullptr, 9), TextFile::Result::TooLarge);
    QCOMPARE(TextFile::readBytes(f, &b, nullptr, 10), TextFile::Result::Ok);
    QCOMPARE(TextFile::readBytes(dir.filePath(QStringLiteral("fehlt.d")), &b), TextFile::Result::NotFound);
    // A folder is reported as NotAFile, not as NotFound.
    QCOMPARE(TextFile::readBytes(dir.path(), &b), TextFile::Result::NotAFile);
}

void TstTextFile::textRoundTrip()
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("t.d"));
    // The literal is split after \xdf so that "e" is not read as another hex digit.
    const QByteArray bytes("\x80 Gr\xfc\xdf" "e\r\nzwei\rdrei\n\x81\x00x", 19);
    put(f, bytes);
    QString text;
    QCOMPARE(TextFile::read(f, &text), TextFile::Result::Ok);
    QCOMPARE(TextFile::write(f, text), TextFile::Result::Ok);
    // The mixed CRLF, CR and LF breaks and the high bytes must come back byte for byte through
    // read and write.
    QCOMPARE(slurp(f), bytes);
    // A character the code page cannot hold is refused and nothing is written.
    QCOMPARE(TextFile::write(f, QStringLiteral("\u4e00"), false), TextFile::Result::Unencodable);
    QCOMPARE(slurp(f), bytes);
}

void TstTextFile::writeThroughLinks()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.src"));
    const QString link = dir.filePath(QStringLiteral("link.src"));
    const QString link2 = dir.filePath(QStringLiteral("link2.src"));
    put(real, "alt");
    QVERIFY(QFile::link(real, link));
    QVERIFY(QFile::link(link, link2));
    // writeTarget follows the whole chain of links to the real file. Both links must still be
    // links afterwards, not replaced by regular files.
    QCOMPARE(TextFile::writeTarget(link2), real);
    QCOMPARE(TextFile::writeBytes(link2, "neu"), TextFile::Result::Ok);
    QCOMPARE(slurp(real), QByteArray("neu"));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(link2).isSymLink());
    // A dangling link: the file it names is created, the link stays.
    const QString dangling = dir.filePath(QStringLiteral("dangling.d"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("ziel.d")), dangling));
    QCOMPARE(TextFile::writeBytes(dangling, "x"), TextFile::Result::Ok);
    QVERIFY(QFileInfo(dangling).isSymLink());
    // The write lands in the file the dangling link names.
    QCOMPARE(slurp(dir.filePath(QStringLiteral("ziel.d"))), QByteArray("x"));
}

void TstTextFile::refusedTargets()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner.d")));
    // A folder is refused and left standing. An empty path is refused the same way, but a missing
    // parent folder is reported as WriteError.
    QCOMPARE(TextFile::writeBytes(dir.filePath(QStringLiteral("ordner.d")), "x"), TextFile::Result::NotAFile);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("ordner.d"))).isDir());
    QCOMPARE(TextFile::writeBytes(QString(), "x"), TextFile::Result::NotAFile);
    QCOMPARE(TextFile::writeBytes(dir.filePath(QStringLiteral("fehlt/x.d")), "x"), TextFile::Result::WriteError);
}

void TstTextFile::deviceKeptDevice()
{
#ifdef Q_OS_UNIX
    if (!QFileInfo::exists(QStringLiteral("/dev/null")))
        QSKIP("no /dev/null");
    // After the write, /dev/null must still be a character device rather than a regular file put
    // in its place.
    QCOMPARE(TextFile::writeBytes(QStringLiteral("/dev/null"), "nichts"), TextFile::Result::Ok);
    struct stat st;
    QCOMPARE(::stat("/dev/null", &st), 0);
    QVERIFY(S_ISCHR(st.st_mode));
    // A full device reports the failure.
    if (QFileInfo::exists(QStringLiteral("/dev/full")))
        QCOMPARE(TextFile::writeBytes(QStringLiteral("/dev/full"), "x"), TextFile::Result::WriteError);
#else
    QSKIP("devices are a Unix matter");
#endif
}

// A Writer is opened, written in chunks and then committed. Both cancel and destruction without
// commit must leave the old contents in place.
void TstTextFile::cancelledWriterKeepsOldFile()
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("Gothic.d"));
    put(f, "good");
    {
        TextFile::Writer w(f);
        QVERIFY(w.open());
        QVERIFY(w.write("halb"));
        w.cancel();
    }
    QCOMPARE(slurp(f), QByteArray("good"));
    {
        TextFile::Writer w(f);
        QVERIFY(w.open());
        QVERIFY(w.write("nie"));
        // Destroyed without commit.
    }
    QCOMPARE(slurp(f), QByteArray("good"));
    // Exactly one file in the folder shows that the cancelled writers left nothing behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    {
        TextFile::Writer w(f);
        QVERIFY(w.open());
        QVERIFY(w.write("be"));
        QVERIFY(w.write("tter"));
        QVERIFY(w.commit());
    }
    // After commit the chunks appear joined in the order they were written, "be" + "tter".
    QCOMPARE(slurp(f), QByteArray("better"));
}

QTEST_GUILESS_MAIN(TstTextFile)
#include "tst_textfile.moc"
