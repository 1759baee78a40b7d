// velmora-grammar: builds a compiled grammar table (GOLD version-1 format) from a
// grammar in the GOLD grammar language.
#include "base/textcodec.h"
#include "base/textfile.h"
#include "grammar/grammarbuilder.h"
#include "grammar/grammartable.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {
// Writes one message line as UTF-8 to stderr. Usage, diagnostics and the closing summary all go
// here.
void err(const QString& t)
{
    const QByteArray b = t.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The first argument is the program itself.
    QStringList args = app.arguments().mid(1);
    // --quiet may stand anywhere and more than once; removeAll strips every copy before the two
    // positional arguments are counted.
    const bool quiet = args.removeAll(QStringLiteral("--quiet")) > 0;
    if (args.size() != 2) {
        err(QStringLiteral("Aufruf: velmora-grammar [--quiet] GRAMMATIK.grm TABELLE.cgt"));
        return 1;
    }
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        err(QStringLiteral("%1: Datei nicht gefunden").arg(args[0]));
        return 1;
    }
    // Grammar files are UTF-8 when they decode as such, otherwise Windows-1252 text.
    const QByteArray raw = in.readAll();
    QString text = QString::fromUtf8(raw);
    // Any replacement character sends the whole file through TextCodec::decode instead, including
    // one that was already present in valid UTF-8 text.
    if (text.contains(QChar::ReplacementCharacter))
        text = TextCodec::decode(raw);
    const Gold::BuildResult r = Gold::buildGrammar(text);
    for (const QString& w : r.warnings)
        if (!quiet)
            err(QStringLiteral("%1: Warnung: %2").arg(args[0], w));
    for (const QString& e : r.errors)
        err(QStringLiteral("%1: Fehler: %2").arg(args[0], e));
    // Exit code 2 means the grammar had errors, 1 a usage or file problem. Errors are always
    // printed, warnings only without --quiet, and warnings never change the exit code.
    if (!r.ok)
        return 2;
    // The table is written only after a build with no errors.
    if (TextFile::writeBytes(args[1], Gold::writeTableV1(r.table)) != TextFile::Result::Ok) {
        err(QStringLiteral("%1: nicht schreibbar").arg(args[1]));
        return 1;
    }
    if (!quiet)
        err(QStringLiteral("%1: %2 Symbole, %3 Zeichensätze, %4 Regeln, %5 DFA-Zustände, %6 LALR-Zustände")
                .arg(args[1])
                .arg(r.table.symbols.size())
                .arg(r.table.charSets.size())
                .arg(r.table.rules.size())
                .arg(r.table.dfa.size())
                .arg(r.table.lalr.size()));
    return 0;
}
