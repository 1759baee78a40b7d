// velmora-cli: Velmora's functions for modders' build pipelines.
#include "cli/command.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {
// A function-local static is built on first use, so CliRegistrar objects in other files' static
// initialisers can add commands whatever the order of initialisation.
std::vector<CliCommand>& registry()
{
    static std::vector<CliCommand> r;
    return r;
}

void printHelp()
{
    QString t = QStringLiteral("Aufruf: velmora-cli BEFEHL [ARGUMENTE]\n\nBefehle:\n");
    // `auto` copies the vector, so sorting by name for the help leaves the registry in
    // registration order.
    auto cmds = registry();
    std::sort(cmds.begin(), cmds.end(), [](const CliCommand& a, const CliCommand& b) {
        return std::string_view(a.name) < std::string_view(b.name);
    });
    for (const CliCommand& c : cmds)
        t += QStringLiteral("  %1\n      %2\n").arg(QString::fromUtf8(c.usage), QString::fromUtf8(c.summary));
    if (cmds.empty())
        t += QStringLiteral("  (noch keine)\n");
    t += QStringLiteral("\n  --help     diese Hilfe\n  --version  die Version\n");
    cliOut(t);
}
} // namespace

CliRegistrar::CliRegistrar(const CliCommand& c)
{
    registry().push_back(c);
}

const std::vector<CliCommand>& cliCommands()
{
    return registry();
}

// An empty array writes nothing, so fwrite is never given a null pointer.
void cliWrite(const QByteArray& bytes)
{
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

bool cliOutputOk()
{
    // The flush pushes buffered output and reveals late write errors, such as a closed pipe or a
    // full disk. errno is read at once, before another call can change it.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    const int e = errno;
    cliErr(QStringLiteral("Fehler beim Schreiben der Ausgabe: %1\n").arg(QString::fromLocal8Bit(std::strerror(e))));
    return false;
}

// _Exit skips stdio's own flushing and every destructor, so both streams are flushed here first. A
// failed stdout turns the exit code into 1.
void cliQuickExit(int rc)
{
    const bool ok = cliOutputOk();
    std::fflush(stderr);
    std::_Exit(ok ? rc : 1);
}

void cliOut(const QString& text)
{
    cliWrite(text.toUtf8());
}

void cliErr(const QString& text)
{
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

// Reads until end of file or error; the whole input is held in memory.
QByteArray cliReadStdin()
{
    QByteArray all;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0)
        all.append(buf, qsizetype(n));
    return all;
}

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // Bytes in and out as they are: text mode would write each LF as CR LF and stop
    // reading input at a Ctrl+Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printHelp();
        // Help is printed on an empty call too, but that call still exits with 1.
        return args.isEmpty() || !cliOutputOk() ? 1 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        cliOut(QStringLiteral("velmora-cli %1\n").arg(QStringLiteral(VELMORA_VERSION)));
        return cliOutputOk() ? 0 : 1;
    }
    const QString name = args.takeFirst();
    for (const CliCommand& c : registry())
        if (name == QLatin1String(c.name)) {
            const int rc = c.run(args);
            // A command that succeeded still fails with 1 when its output could not be written.
            return cliOutputOk() ? rc : 1;
        }
    cliErr(QStringLiteral("Unbekannter Befehl: %1 (velmora-cli --help listet die Befehle)\n").arg(name));
    return 1;
}
