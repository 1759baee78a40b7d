// velmora-wavetemplate OUT: writes the voice recorders' template Standart.WAV, a tenth of
// a second of silence, mono, 44100 Hz, 16-bit PCM. Every voice file is recorded in the
// template's format, so this file decides the format of a modder's voice files.
#include "voice/wavefile.h"

#include <QCoreApplication>
#include <cstdio>
#include <sndfile.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fputs("Aufruf: velmora-wavetemplate AUSGABE.WAV\n", stderr);
        return 1;
    }
    WaveFormat f;
    f.sampleRate = 44100;
    f.channels = 1;
    f.sndfileFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    QString error;
    if (!WaveFile::writeSilence(args[1], f, f.sampleRate / 10, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(error));
        return 2;
    }
    return 0;
}
