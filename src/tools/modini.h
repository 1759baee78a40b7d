#pragma once
// The commented default INI of a modification, as the mod starter GothicStarter reads it.
#include <QString>

// The whole text, lines joined by CR LF, the last line ended by CR LF too.
QString ModIniText();
