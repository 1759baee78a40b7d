#pragma once
// Subcommands of velmora-cli. Each lives in a file cli/cmd_NAME.cpp and registers
// itself with a static CliRegistrar:
//
//   static CliRegistrar reg({"scan", "scan [--counts] PATH", "Fills the store ...", &runScan});
//
// `run` gets the arguments after the command's name and returns the exit code.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct CliCommand {
    const char* name;
    const char* usage;   // one line: "scan [--counts] [--no-externals] PATH"
    const char* summary; // one line of help
    int (*run)(const QStringList& args);
};

struct CliRegistrar {
    explicit CliRegistrar(const CliCommand& c);
};

const std::vector<CliCommand>& cliCommands();

// Output helpers: raw bytes, or text written as UTF-8.
void cliWrite(const QByteArray& bytes);
void cliOut(const QString& text);
void cliErr(const QString& text);
// Reads all of standard input.
QByteArray cliReadStdin();

// Flushes standard output; false (after a message on standard error) when anything
// written to it was lost (a full disk, a closed pipe).
bool cliOutputOk();
// Ends the process at once with `rc`, or 1 when the output was lost; for commands that
// leave a large store to the operating system instead of freeing it.
[[noreturn]] void cliQuickExit(int rc);
