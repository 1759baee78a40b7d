/*
 * Tests ScriptEditor end to end: byte-exact load and save through TextFile results, character
 * offsets and selections, the signals for user edits, keys and registered commands, accessibility,
 * line flags and backgrounds, clipboard and undo, search and replace with their dialogs, macros,
 * and the refusal of unencodable, unwritable, missing or oversized files. Small helpers read and
 * write files and build byte sequences that cover every byte value. One TestUtil::IsolatedHome is
 * held from initTestCase to cleanupTestCase, so it exists while every test runs. Files live in
 * QTemporaryDir folders, and the messages the dialogs report are collected by ScriptedPrompts.
 */
#include "widgets/prompts.h"
#include "base/textfile.h"
#include "editor/editordialogs.h"
#include "editor/scripteditor.h"
#include "testutil.h"

#include <QAccessible>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A failed read returns a marker instead of empty bytes, so a comparison with expected content
    // fails visibly rather than matching an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only if the file opened and every byte was written; a short write counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray everyByte()
{
    QByteArray all;
    // 256 bytes, 0 to 255 in ascending order, NUL and every control byte included.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

QByteArray reversedTwice()
{
    QByteArray b = everyByte();
    // Appends 255 down to 0, giving 512 bytes: each value once ascending, then once descending.
    for (int i = 255; i >= 0; --i)
        b.append(char(i));
    return b;
}

} // namespace

class TstScriptEditor : public QObject {
    Q_OBJECT
private slots:
    // Created once before the first test and dropped after the last, so saveSettings and
    // loadSettings in macros run while it exists.
    void initTestCase() { m_home = std::make_unique<TestUtil::IsolatedHome>(false); }
    void cleanupTestCase() { m_home.reset(); }

    // Opening and saving without an edit gives back the same bytes.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("every byte 0-255") << everyByte();
        QTest::newRow("every byte twice, reversed") << reversedTwice();
        QTest::newRow("NUL at the end") << QByteArray("instance X(C_NPC){};\r\n\0\0\0", 25);
        QTest::newRow("NUL in a line") << QByteArray("a\0b\r\nc", 6);
        QTest::newRow("CR LF") << QByteArray("func void A()\r\n{\r\n};\r\n");
        QTest::newRow("LF") << QByteArray("func void A()\n{\n};\n");
        QTest::newRow("CR alone") << QByteArray("a\rb\rc");
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\n\re\r\r\n");
        QTest::newRow("no final line break") << QByteArray("var int x;\r\nvar int y;");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("umlauts and euro") << QByteArray("\"K\xe4se f\xfcr 5 \x80\" \xdf \x81\x8d\x8f\x90\x9d\r\n");
        QTest::newRow("form feed") << QByteArray("a\x0c\r\nb");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.d"));
        const QString out = dir.filePath(QStringLiteral("out.d"));
        QVERIFY(writeAll(in, bytes));
        ScriptEditor e;
        QCOMPARE(e.loadFile(in), TextFile::Result::Ok);
        // textLength counts characters, so equality with the byte count shows that each byte
        // loaded as exactly one character, including NULs and bytes above 127.
        QCOMPARE(e.textLength(), int(bytes.size()));
        QCOMPARE(e.saveFile(out), TextFile::Result::Ok);
        QCOMPARE(readAll(out), bytes);
        // Through the whole-text property too (switching documents does this).
        const QString t = e.wholeText();
        // Emptying first makes the second setWholeText a real change rather than setting the same
        // text again.
        e.setWholeText(QString());
        e.setWholeText(t);
        QCOMPARE(e.saveFile(out), TextFile::Result::Ok);
        QCOMPARE(readAll(out), bytes);
    }

    // Every .d file of every tree in VELMORA_CORPORA.
    void roundTripCorpora()
    {
        const QString root = TestUtil::corpora();
        if (root.isEmpty())
            QSKIP("No script trees: VELMORA_CORPORA (default ../shared/corpora) is absent");
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.d"));
        ScriptEditor e;
        int files = 0;
        QStringList failed;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // The suffix check ignores case, so ".D" files are tested too.
            if (!f.endsWith(QLatin1String(".d"), Qt::CaseInsensitive))
                continue;
            ++files;
            const QByteArray bytes = readAll(f);
            // A file fails if loading or saving reports anything but Ok, or if the saved bytes
            // differ from the original.
            if (e.loadFile(f) != TextFile::Result::Ok || e.saveFile(out) != TextFile::Result::Ok
                || readAll(out) != bytes)
                failed << f;
        }
        if (files == 0)
            QSKIP("The corpora folder holds no .d files");
        // The failure message names at most the first ten failing paths.
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 10).join(u'\n')));
        qInfo("%d scripts round-tripped", files);
    }

    void offsets()
    {
        ScriptEditor e;
        // "ä" and "€" are one character each, CR LF two.
        e.setWholeText(QStringLiteral("ä€x\r\nzweite\r\n\r\nletzte"));
        // Length in characters: 3 + 2 (CR LF) + 6 + 2 + 2 + 6 = 21, with lines starting at 0, 5,
        // 13 and 15.
        QCOMPARE(e.textLength(), 21);
        QCOMPARE(e.lineCount(), 4);
        QCOMPARE(e.lineText(0), QStringLiteral("ä€x"));
        QCOMPARE(e.lineText(1), QStringLiteral("zweite"));
        // lineText leaves out the line break, so the empty third line gives an empty string, and
        // so does the line index 4, past the last line.
        QCOMPARE(e.lineText(2), QString());
        QCOMPARE(e.lineText(3), QStringLiteral("letzte"));
        QCOMPARE(e.lineText(4), QString());
        e.setSelection(1, 3);
        QCOMPARE(e.selText(), QStringLiteral("€x"));
        QCOMPARE(e.selStart(), 1);
        QCOMPARE(e.selEnd(), 3);
        QCOMPARE(e.selLength(), 2);
        e.setSelection(5, 11);
        QCOMPARE(e.selText(), QStringLiteral("zweite"));
        QCOMPARE(e.selectionLine(), 1);
        e.setSelection(100, 100); // past the end: clamps
        QCOMPARE(e.selStart(), 21);
        // Offsets 2 to 7 span five characters: x, CR, LF, z, w.
        QCOMPARE(e.textRange(2, 7), QStringLiteral("x\r\nzw"));
        // An end past the text is cut at 21; "letzte" starts at 15, so 18 to 21 is "zte".
        QCOMPARE(e.textRange(18, 99), QStringLiteral("zte"));
        // A start after the end gives an empty string.
        QCOMPARE(e.textRange(5, 3), QString());
        e.selectLine(3);
        QCOMPARE(e.selText(), QStringLiteral("letzte"));
        // selectLine selects the line without its break, starting at the line's first offset.
        QCOMPARE(e.selStart(), 15);
    }

    void setSelTextAndStepPast()
    {
        ScriptEditor e;
        e.setWholeText(QStringLiteral("Anfang Mitte Ende"));
        e.setSelection(7, 12); // "Mitte"
        const QString ins = QStringLiteral("Ä\r\nneu");
        e.setSelText(ins);
        QCOMPARE(e.wholeText(), QStringLiteral("Anfang Ä\r\nneu Ende"));
        // After setSelText the selection start stays at the beginning of the inserted text, not
        // after it.
        QCOMPARE(e.selStart(), 7); // where the insertion begins
        // The inserted text is 6 characters (Ä, CR, LF, n, e, u), so p = 7 + 6 = 13.
        const int p = e.selStart() + int(ins.size());
        e.setSelStart(p);
        e.setSelEnd(p);
        QCOMPARE(e.selStart(), 13);
        QCOMPARE(e.selEnd(), 13);
        QCOMPARE(e.selText(), QString());
        // No selection: inserts at the caret.
        e.setSelText(QStringLiteral("X"));
        QCOMPARE(e.wholeText(), QStringLiteral("Anfang Ä\r\nneuX Ende"));
    }

    void insertLine()
    {
        ScriptEditor e;
        e.setWholeText(QStringLiteral("a\r\nb"));
        e.insertLine(1, QStringLiteral("mitte"));
        e.insertLine(0, QStringLiteral("oben"));
        // An index past the last line appends, joined with CR LF and no trailing break; the three
        // calls give the expected text in that order.
        e.insertLine(99, QStringLiteral("unten"));
        QCOMPARE(e.wholeText(), QStringLiteral("oben\r\na\r\nmitte\r\nb\r\nunten"));
    }

    void changeEventOnlyForUserEdits()
    {
        ScriptEditor e;
        QSignalSpy spy(&e, &ScriptEditor::textChangedByUser);
        // Neither setWholeText nor loadFile may raise textChangedByUser.
        e.setWholeText(QStringLiteral("program text"));
        QTemporaryDir dir;
        const QString f = dir.filePath(QStringLiteral("x.d"));
        QVERIFY(writeAll(f, "file text"));
        QCOMPARE(e.loadFile(f), TextFile::Result::Ok);
        // Handles pending events first, so a late signal from the program's own changes would be
        // counted here.
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 0);
        QTest::keyClick(&e, Qt::Key_A);
        QCOMPARE(spy.count(), 1);
        e.setSelText(QStringLiteral("generator"));
        QCOMPARE(spy.count(), 2);
        // Keystroke, setSelText and undo each raise exactly one signal.
        e.undo();
        QCOMPARE(spy.count(), 3);
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 3); // no second, late event
        // Loading starts a fresh undo history.
        QCOMPARE(e.loadFile(f), TextFile::Result::Ok);
        QVERIFY(!e.canUndo());
    }

    // Without assistive technology the editor's accessible is a plain widget (QScintilla's
    // counts the text from its start at every key); once one comes on, the text is there
    // for it, in characters.
    void accessibleTextOnceAssistiveTechnologyIsOn()
    {
        // The test needs accessibility off at the start to see the plain interface first.
        QVERIFY(!QAccessible::isActive());
        ScriptEditor e;
        e.setWholeText(QStringLiteral("Hallo Welt\r\n// Größe"));
        e.setSelection(3, 3);
        // Typed while accessibility is off, so the full interface must see text changed before it
        // came on.
        QTest::keyClicks(&e, QStringLiteral("x"));
        QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&e);
        QVERIFY(plain);
        QCOMPARE(plain->role(), QAccessible::EditableText);
        QVERIFY(!plain->textInterface());

        QAccessible::setActive(true);
        QAccessibleInterface* full = QAccessible::queryAccessibleInterface(&e);
        QVERIFY(full && full->textInterface());
        // "Hallo Welt" is 10, CR LF 2 and "// Größe" 8 characters; with the typed x that makes 21,
        // counted in characters, not UTF-8 bytes.
        QCOMPARE(full->textInterface()->characterCount(), 21);
        QCOMPARE(full->textInterface()->text(16, 21), QStringLiteral("Größe"));
        // The x went in at offset 3, so the first five characters read "Halxl".
        QCOMPARE(full->textInterface()->text(0, 5), QStringLiteral("Halxl"));
        // A new editor gets the full one at once.
        ScriptEditor other;
        QAccessibleInterface* second = QAccessible::queryAccessibleInterface(&other);
        QVERIFY(second && second->textInterface());
        // Turned off again so later tests start with accessibility off.
        QAccessible::setActive(false);
    }

    void keyEvents()
    {
        ScriptEditor e;
        QSignalSpy down(&e, &ScriptEditor::keyDown);
        QSignalSpy up(&e, &ScriptEditor::keyUp);
        QTest::keyClick(&e, Qt::Key_N);
        QTest::keyClick(&e, Qt::Key_F12);
        QTest::keyClick(&e, Qt::Key_Escape);
        QCOMPARE(down.count(), 3);
        QCOMPARE(up.count(), 3);
        // Qt::Key_N equals 78, but Qt::Key_F12 and Qt::Key_Escape are far larger than 123 and 27,
        // so these signals carry their own key numbers rather than Qt's key values.
        QCOMPARE(down.at(0).at(0).toInt(), 78);
        QCOMPARE(down.at(1).at(0).toInt(), 123);
        QCOMPARE(up.at(2).at(0).toInt(), 27);
    }

    void registeredCommandsFromKeys()
    {
        ScriptEditor e;
        QSignalSpy spy(&e, &ScriptEditor::registeredCommand);
        QTest::keyClick(&e, Qt::Key_M, Qt::ControlModifier);
        QTest::keyClick(&e, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&e, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(spy.count(), 3);
        // Ctrl+M, Ctrl+Shift+M and Ctrl+B map to 1000, 1001 and 1002 in that order.
        QCOMPARE(spy.at(0).at(0).toInt(), 1000);
        QCOMPARE(spy.at(1).at(0).toInt(), 1001);
        QCOMPARE(spy.at(2).at(0).toInt(), 1002);
        // The keys are taken as commands and not typed, so the text stays empty.
        QCOMPARE(e.wholeText(), QString());
    }

    void lineFlagsAndBackground()
    {
        ScriptEditor e;
        e.setWholeText(QStringLiteral("a\r\nb\r\nc"));
        QCOMPARE(e.lineFlags(1), 0);
        e.setLineFlags(1, 2);
        QCOMPARE(e.lineFlags(1), 2);
        // XOR with 2 clears the bit just set, so flags act as a bit set per line.
        e.setLineFlags(1, e.lineFlags(1) ^ 2);
        QCOMPARE(e.lineFlags(1), 0);
        e.setLineBackground(2, 0x00FFFF);
        QCOMPARE(e.lineBackground(2), 0x00FFFF);
        QCOMPARE(e.lineFlags(2), 0); // colours are not flags
        // -1 means no background colour.
        e.setLineBackground(2, -1);
        QCOMPARE(e.lineBackground(2), -1);
        // Many colours: markers are reused, never an error.
        for (int i = 0; i < 40; ++i)
            e.setLineBackground(i % 3, i * 1000);
        // Each line keeps the colour from the last i with that remainder: 39, 37 and 38 times
        // 1000.
        QCOMPARE(e.lineBackground(0), 39000);
        QCOMPARE(e.lineBackground(1), 37000);
        QCOMPARE(e.lineBackground(2), 38000);
        e.setLineFlags(99, 2); // no such line: ignored
    }

    void clipboardAndUndoStates()
    {
        ScriptEditor e;
        e.setWholeText(QStringLiteral("abc"));
        // setWholeText leaves nothing to undo.
        QVERIFY(!e.canUndo());
        QVERIFY(!e.canCopy());
        QVERIFY(!e.canCut());
        e.setSelection(0, 2);
        QVERIFY(e.canCopy());
        QVERIFY(e.canCut());
        // Cuts "ab", leaving "c" with the caret at 0, where paste puts "ab" back.
        e.cut();
        QCOMPARE(e.wholeText(), QStringLiteral("c"));
        QVERIFY(e.canUndo());
        QVERIFY(e.canPaste());
        e.paste();
        QCOMPARE(e.wholeText(), QStringLiteral("abc"));
        e.undo();
        // The first undo removes the paste ("c"), the second restores the cut text ("abc"),
        // leaving both steps to redo.
        e.undo();
        QCOMPARE(e.wholeText(), QStringLiteral("abc"));
        QVERIFY(e.canRedo());
    }

    void findAndReplace()
    {
        ScriptEditor e;
        e.setWholeText(QStringLiteral("Npc_HasItems npc_hasitems HasItems Npc_HasItemsX"));
        QVERIFY(e.findNext(QStringLiteral("npc_hasitems"), true, false));
        // Offsets: "Npc_HasItems" 0, "npc_hasitems" 13, "HasItems" 26, "Npc_HasItemsX" 35; with
        // the first flag true only the exact-case copy at 13 matches.
        QCOMPARE(e.selStart(), 13);
        QVERIFY(e.findNext(QStringLiteral("npc_hasitems"), false, false));
        // With the first flag false the case-insensitive search also matches inside
        // "Npc_HasItemsX" at 35.
        QCOMPARE(e.selStart(), 35);
        QVERIFY(e.findNext(QStringLiteral("npc_hasitems"), false, false)); // wraps
        QCOMPARE(e.selStart(), 0);
        QVERIFY(!e.findNext(QStringLiteral("fehlt"), false, false));
        // The two standalone spellings at 0 and 13 are replaced; the copy inside "Npc_HasItemsX"
        // is not, so whole words only are replaced here.
        QCOMPARE(e.replaceAllText(QStringLiteral("Npc_HasItems"), QStringLiteral("X"), false, true), 2);
        QCOMPARE(e.wholeText(), QStringLiteral("X X HasItems Npc_HasItemsX"));
        e.setSelection(0, 0);
        QVERIFY(e.replaceNext(QStringLiteral("HasItems"), QStringLiteral("Y"), true, true));
        // The only "HasItems" left is inside "Npc_HasItemsX", not a whole word, so the second call
        // finds nothing.
        QVERIFY(e.replaceNext(QStringLiteral("HasItems"), QStringLiteral("Y"), true, true) == false);
        QCOMPARE(e.wholeText(), QStringLiteral("X X Y Npc_HasItemsX"));
        e.gotoLine(0);
        // gotoLine(0) puts the caret at the start of the text.
        QCOMPARE(e.selStart(), 0);
    }

    void findDialogs()
    {
        // Collects the messages the dialogs report, so the test can read them without user
        // interaction.
        ScriptedPrompts prompts;
        ScriptEditor e;
        e.setWholeText(QStringLiteral("eins\r\nzwei\r\ndrei zwei"));
        e.findDialog();
        auto* find = e.findChild<FindReplaceDialog*>(QStringLiteral("FindDialog"));
        QVERIFY(find);
        find->findChild<QLineEdit*>(QStringLiteral("Suchbegriff"))->setText(QStringLiteral("zwei"));
        // Finds a dialog button by its visible text, or null if no button has it.
        auto button = [](QDialog* d, const QString& text) {
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == text)
                    return b;
            return static_cast<QPushButton*>(nullptr);
        };
        button(find, QStringLiteral("Weitersuchen"))->click();
        // "zwei" first occurs on the second line, after "eins" and CR LF, at offset 6.
        QCOMPARE(e.selStart(), 6);
        find->findChild<QLineEdit*>(QStringLiteral("Suchbegriff"))->setText(QStringLiteral("vier"));
        button(find, QStringLiteral("Weitersuchen"))->click();
        QCOMPARE(prompts.messages(), QStringList({QStringLiteral("Der Suchbegriff \"vier\" wurde nicht gefunden.")}));
        find->close();
        e.findReplaceDialog();
        auto* rep = e.findChild<FindReplaceDialog*>(QStringLiteral("ReplaceDialog"));
        QVERIFY(rep);
        rep->findChild<QLineEdit*>(QStringLiteral("Suchbegriff"))->setText(QStringLiteral("zwei"));
        rep->findChild<QLineEdit*>(QStringLiteral("Ersetzen"))->setText(QStringLiteral("2"));
        button(rep, QStringLiteral("Alle ersetzen"))->click();
        QCOMPARE(e.wholeText(), QStringLiteral("eins\r\n2\r\ndrei 2"));
        // Both occurrences were replaced, so the count in the message is 2.
        QCOMPARE(prompts.messages().last(), QStringLiteral("2 Stelle(n) ersetzt."));
        GotoLineDialog go(3, 9);
        QCOMPARE(go.line(), 3); // clamped to the line count
    }

    void macros()
    {
        ScriptEditor e;
        e.setWholeText(QString());
        e.startMacroRecording();
        QVERIFY(e.isRecordingMacro());
        QTest::keyClicks(&e, QStringLiteral("ab"));
        // The recording is stored in slot 3.
        e.stopMacroRecording(3);
        QVERIFY(!e.isRecordingMacro());
        QVERIFY(!e.macroText(3).isEmpty());
        QVERIFY(e.macroText(1).isEmpty());
        e.playMacro(3);
        e.playMacro(1); // empty: nothing
        e.playMacro(11); // out of range: nothing
        // Only slot 3 plays, adding "ab" once more; the empty slot 1 and slot 11 change nothing.
        QCOMPARE(e.wholeText(), QStringLiteral("abab"));
        // Kept with the control's settings.
        e.saveSettings(QStringLiteral("Test\\Ausgabe"));
        ScriptEditor f;
        // The new editor gets the recorded macro only through the settings saved under the same
        // key.
        f.loadSettings(QStringLiteral("Test\\Ausgabe"));
        QCOMPARE(f.macroText(3), e.macroText(3));
        f.playMacro(3);
        // The new editor starts empty, so one play gives "ab".
        QCOMPARE(f.wholeText(), QStringLiteral("ab"));
    }

    void unencodableIsRefused()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath(QStringLiteral("x.d"));
        QVERIFY(writeAll(f, "alt"));
        ScriptEditor e;
        e.setWholeText(QStringLiteral("Łódź 中"));
        // The refused save leaves the existing file untouched.
        QCOMPARE(e.saveFile(f), TextFile::Result::Unencodable);
        QCOMPARE(readAll(f), QByteArray("alt"));
        QCOMPARE(e.saveFile(f, true), TextFile::Result::Ok);
        // A forced save writes '?' for each character it cannot encode and keeps ó as its single
        // byte 0xF3; the literal is split so the d is not read as part of the \xf3 escape.
        QCOMPARE(readAll(f), QByteArray("?\xf3" "d? ?"));
    }

    void failingSaves()
    {
        QTemporaryDir dir;
        ScriptEditor e;
        e.setWholeText(QStringLiteral("neu"));
        // A missing folder.
        QCOMPARE(e.saveFile(dir.filePath(QStringLiteral("fehlt/x.d"))), TextFile::Result::WriteError);
        // A folder in place of the file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner.d")));
        // The folder is neither replaced nor removed, as the next line checks.
        QCOMPARE(e.saveFile(dir.filePath(QStringLiteral("ordner.d"))), TextFile::Result::NotAFile);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("ordner.d"))).isDir());
        // A read-only folder: the old file stays as it was.
        const QString ro = dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(ro));
        const QString f = ro + QStringLiteral("/alt.d");
        QVERIFY(writeAll(f, "alter Inhalt"));
        QFile(ro).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        // If a write into the read-only folder still succeeds, permissions are not enforced for
        // this user, so the probe is removed, write rights restored and the test skipped.
        if (writeAll(ro + QStringLiteral("/probe"), "x")) {
            QFile::remove(ro + QStringLiteral("/probe"));
            QFile(ro).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("Running with rights that ignore folder permissions (root)");
        }
        QCOMPARE(e.saveFile(f), TextFile::Result::WriteError);
        QCOMPARE(readAll(f), QByteArray("alter Inhalt"));
        // Write rights are restored so QTemporaryDir can remove the folder afterwards.
        QFile(ro).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void badInputs()
    {
        QTemporaryDir dir;
        ScriptEditor e;
        e.setWholeText(QStringLiteral("bleibt"));
        QCOMPARE(e.loadFile(dir.filePath(QStringLiteral("fehlt.d"))), TextFile::Result::NotFound);
        QCOMPARE(e.loadFile(dir.path()), TextFile::Result::NotAFile);
        // Failed loads keep the current text.
        QCOMPARE(e.wholeText(), QStringLiteral("bleibt"));
        // A binary file (every byte, many times, no line ends) loads and round-trips.
        QByteArray bin;
        // 4096 × 256 bytes = 1 MiB with no line breaks.
        for (int i = 0; i < 4096; ++i)
            bin.append(everyByte());
        const QString b = dir.filePath(QStringLiteral("bin.dat"));
        QVERIFY(writeAll(b, bin));
        QCOMPARE(e.loadFile(b), TextFile::Result::Ok);
        QCOMPARE(e.textLength(), int(bin.size()));
        const QString out = dir.filePath(QStringLiteral("out.dat"));
        QCOMPARE(e.saveFile(out), TextFile::Result::Ok);
        QCOMPARE(readAll(out), bin);
        // 50 MB of script text loads.
        QByteArray line("\tAI_Output(self, other, \"DIA_Test_15_00\"); //Das ist ein Test.\r\n");
        QByteArray big;
        big.reserve(50 * 1024 * 1024 + line.size());
        // Each line is 64 bytes, so the loop stops at exactly 52,428,800 bytes, 819,200 lines;
        // reserve avoids regrowing the buffer on the way.
        while (big.size() < 50 * 1024 * 1024)
            big.append(line);
        const QString bf = dir.filePath(QStringLiteral("big.d"));
        QVERIFY(writeAll(bf, big));
        // Frees the 50 MB buffer before the editor loads its own copy.
        big.clear();
        QCOMPARE(e.loadFile(bf), TextFile::Result::Ok);
        QVERIFY(e.lineCount() > 700000);
        // Too large: refused, the text stays.
        e.setWholeText(QStringLiteral("bleibt"));
        QFile huge(dir.filePath(QStringLiteral("huge.d")));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Resizing makes a file one byte over the limit without writing its content.
        QVERIFY(huge.resize(TextFile::kMaxDocumentSize + 1));
        huge.close();
        // The oversized file is refused and the text set just before stays.
        QCOMPARE(e.loadFile(huge.fileName()), TextFile::Result::TooLarge);
        QCOMPARE(e.wholeText(), QStringLiteral("bleibt"));
    }

private:
    std::unique_ptr<TestUtil::IsolatedHome> m_home;
};

QTEST_MAIN(TstScriptEditor)
#include "tst_scripteditor.moc"
