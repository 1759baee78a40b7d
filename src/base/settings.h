#pragma once
// Every key of the settings store the program reads or writes, with its type and default.
// The INI file keeps the names given here; add a key here, never as a string elsewhere.
#include "base/setting.h"

namespace Settings {

// The main window's place and size in twips, and its state (0 normal, 1 minimised,
// 2 maximised).
inline const Setting<double> ScaleH{SettingApp::Title, "Scale", "H", 9390};
inline const Setting<double> ScaleW{SettingApp::Title, "Scale", "W", 12045};
inline const Setting<double> ScaleT{SettingApp::Title, "Scale", "T", 0};
inline const Setting<double> ScaleL{SettingApp::Title, "Scale", "L", 0};
inline const Setting<int> ScaleWS{SettingApp::Title, "Scale", "WS", 0};

// The highlighting colours, Color0 to Color12, in 0x00BBGGRR form (argument: the index).
inline const Setting<int> Colour{SettingApp::Title, "Settings", "Color%1", -1};

// Word completion suppressed (menu "Wortergänzung unterdrücken").
inline const Setting<bool> SuppressCompletion{SettingApp::Folder, "Settings", "WEU", false, "True", "False"};

// The completion list at the caret (menu "Wortergänzung am Cursor"), on unless switched off.
inline const Setting<bool> CaretCompletion{SettingApp::Folder, "Settings", "WortergaenzungAmCursor", true, "True",
                                           "False"};

// The recent-file list, "Datei 0" to "Datei 4" (argument: the slot).
inline const char* const kNoRecentFile = "(keine Datei)";
inline const Setting<QString> RecentFile{SettingApp::Title, "AlteDatei", "Datei %1", QString::fromUtf8(kNoRecentFile)};

// The script compiler: the drive and folder it starts in, and its command line.
inline const Setting<QString> CompilerDrive{SettingApp::Title, "GSR", "Drive", QStringLiteral("C:\\")};
inline const Setting<QString> CompilerDir{SettingApp::Title, "GSR", "Dir",
                                          QStringLiteral("C:\\Programme\\Jowood\\Gothic II\\System\\")};
inline const Setting<QString> CompilerShell{
    SettingApp::Title, "GSR", "Shell",
    QStringLiteral("\"C:\\Programme\\Jowood\\Gothic II\\System\\GothicSourcer2.4_german.exe\" -zlog:10,s "
                   "-zcomp:1,0 -zfile:gothic -zgame:1 -zopt:0")};

// The programs of the menu "externe Tools" (argument: the entry, 0 to 3); "no" while
// none is bound.
inline const Setting<QString> ExternalProgram{SettingApp::Folder, "Externals", "%1", QStringLiteral("no")};

// The scan window: the chosen source list, and whether it is scanned at every start.
inline const Setting<QString> ScanSourceList{SettingApp::Title, "Gothic_SRC", "SRC", QString()};
inline const Setting<bool> ScanAtStart{SettingApp::Title, "AutoStart", "Start", false};

// The outline dock "Gliederung" shown.
inline const Setting<bool> OutlineVisible{SettingApp::Folder, "Gliederung", "Sichtbar", false};

// The editor control's own settings (argument 1: the section, the control's key;
// argument 2 of Macro: its number, 1 to 10).
inline const Setting<QString> EditorMacro{SettingApp::Editor, "%1", "Macro%2", QString()};
inline const Setting<int> EditorTabWidth{SettingApp::Editor, "%1", "TabWidth", 0};
inline const Setting<int> EditorFontSize{SettingApp::Editor, "%1", "FontSize", 0};

} // namespace Settings
