// velmora-cli ini [--utf8]: prints the default mod INI as the new "*Neu.ini" document
// holds it, saved: Windows-1252 with CR LF (or UTF-8 with LF for reading).
#include "cli/command.h"

#include "base/textcodec.h"
#include "tools/modini.h"

namespace {

int runIni(const QStringList& args)
{
    bool utf8 = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--utf8")) {
            utf8 = true;
        } else {
            cliErr(QStringLiteral("Aufruf: velmora-cli ini [--utf8]\n"));
            return 2;
        }
    }
    const QString text = ModIniText();
    if (utf8) {
        QString t = text;
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        cliOut(t);
    } else {
        cliWrite(TextCodec::encode(text));
    }
    return 0;
}

CliRegistrar reg({ "ini", "ini [--utf8]",
    "Gibt die Vorlage der Mod-INI für den GothicStarter aus (Windows-1252, CR LF; --utf8: UTF-8, LF).", &runIni });

} // namespace
