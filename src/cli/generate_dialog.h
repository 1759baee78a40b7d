#pragma once
// velmora-cli generate dialog: replays steps on the dialog editor's form and writes the
// text its tab "Ausgabe" shows. Reads standard input; returns the exit code.
int runGenerateDialog();
