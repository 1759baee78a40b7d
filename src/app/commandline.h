#pragma once
// The program's command line as the shell reads it: the switches "+DEVMODE",
// "+Captionini" and "+GothicSourcer" anywhere in it (any letter case), otherwise one
// path. The arguments are joined by single spaces; exactly one argument that is not a
// switch is the file argument (the shell has already removed the quotes that surround
// it on Windows). A switch together with a path names no file.
#include <QString>
#include <QStringList>

struct CommandLine {
    QString line;        // the arguments joined by single spaces
    bool devMode = false;
    bool captionIni = false;
    bool gothicSourcer = false;
    QString fileArgument; // empty when the line names no file

    static CommandLine parse(const QStringList& arguments); // without the program name
    // The file argument when it names an existing file, else an empty string.
    QString existingFile() const;
    // True when the file argument's name ends in ".VEK" or ".VEKPROJ" (any case).
    bool isKeywordsOrProject() const;
    bool isProject() const;
};
