/*
 * Ties each line of the caption file to one window and control, reads the file into a list of at
 * most kLines lines, and keeps one list that lives as long as the process. The position is the
 * only link between the two: line i of what read() returns belongs to targets()[i], so the order
 * of kTargets and the order of the file's lines must stay the same.
 */
#include "base/captionfile.h"

#include "base/textcodec.h"
#include "base/textfile.h"

namespace CaptionFile {

namespace {
// Grouped by window in the order the header gives; moving, adding or removing an entry shifts
// every caption after it onto another control.
const Target kTargets[kLines] = {
    {"VEK2", "mnuData"}, {"VEK2", "mnuDataClose"}, {"VEK2", "mnuDataCloseAll"}, {"VEK2", "mnuDataExit"},
    {"VEK2", "mnuDataLoadnew"}, {"VEK2", "mnuDataNew"}, {"VEK2", "mnuDataOpen"}, {"VEK2", "mnuDataSave"},
    {"VEK2", "mnuDataSaveAll"}, {"VEK2", "mnuEdit"}, {"VEK2", "mnuEditCut"}, {"VEK2", "mnuEditCopy"},
    {"VEK2", "mnuEditFildAndPaste"}, {"VEK2", "mnuEditFind"}, {"VEK2", "mnuEditGotoLine"}, {"VEK2", "mnuEditItem"},
    {"VEK2", "mnuEditNpc"}, {"VEK2", "mnuEditPaste"}, {"VEK2", "mnuEditRedo"}, {"VEK2", "mnuEditSearch"},
    {"VEK2", "mnuEditUndo"}, {"VEK2", "mnuExternals"}, {"VEK2", "mnuHelp"}, {"VEK2", "mnuHelpCompile"},
    {"VEK2", "mnuMacro"}, {"VEK2", "mnuMacroPlay"}, {"VEK2", "mnuMacroRecord"}, {"VEK2", "mnuParser"},
    {"VEK2", "mnuParserAIO"}, {"VEK2", "mnuParserParsen"}, {"VEK2", "mnuPickPocket"}, {"VEK2", "mnuProject"},
    {"VEK2", "mnuProjectNew"}, {"VEK2", "mnuProjectOpen"}, {"VEK2", "mnuProjectSave"}, {"VEK2", "mnuSD"},
    {"VEK2", "mnuSrcErstellen"}, {"VEK2", "mnuToolDateiVergleich"}, {"VEK2", "mnuToolKeyWord"},
    {"VEK2", "mnuToolParser"}, {"VEK2", "mnuToolRiesenDScript"}, {"VEK2", "mnuToolsClearScripts"},
    {"VEK2", "mnuToolsINIerstellen"}, {"VEK2", "mnuToolsSVM"}, {"VEK2", "Label1"}, {"VEK2", "Label2"},
    {"VEK2", "Label3"}, {"VEK2", "Label4"}, {"VEK2", "Command1"}, {"VEK2", "Command2"}, {"VEK2", "Command3_0"},
    {"VEK2", "Command3_1"}, {"VEK2", "Command4"}, {"VEK2", "Command6"}, {"VEK2", "Command7"}, {"VEK2", "Command8"},
    {"VEK2", "Command9"}, {"VEK2", "Command10"}, {"VEK2", "Command11"}, {"VEK2", "Command12"}, {"VEK2", "Command13"},
    {"VEK2", "Command14"}, {"VEK2", "Command15"}, {"VEK2", "Command16"},
    {"GothicParser", "Button1"}, {"GothicParser", "Button2"}, {"GothicParser", "Command1"},
    {"GothicParser", "LabDatei"}, {"GothicParser", "LabLine1"}, {"GothicParser", "Check1"},
    {"Lehrer", "Atr_0"}, {"Lehrer", "Atr_1"}, {"Lehrer", "Atr_2"}, {"Lehrer", "Atr_3"}, {"Lehrer", "Atr_4"},
    {"Lehrer", "Atr_5"}, {"Lehrer", "Atr_6"}, {"Lehrer", "Atr_7"}, {"Lehrer", "Atr_8"}, {"Lehrer", "Atr_9"},
    {"Lehrer", "Atr_10"}, {"Lehrer", "Atr_11"}, {"Lehrer", "Atr_12"}, {"Lehrer", "Atr_13"}, {"Lehrer", "Atr_14"},
    {"Lehrer", "Atr_15"}, {"Lehrer", "Atr_16"},
    {"SuchenInDateien", "Command1"}, {"SuchenInDateien", "Label1"}, {"SuchenInDateien", "Label2"},
    {"SuchenInDateien", "Label3"}, {"SuchenInDateien", "Check1"}};
} // namespace

const Target* targets()
{
    return kTargets;
}

QStringList read(const QString& path)
{
    // No caption file comes near this size; a larger file is not one.
    constexpr qint64 kMaxSize = 1024 * 1024;
    QString text;
    // A file that is missing, unreadable or larger than 1 MiB gives an empty list, so callers see
    // no caption at all rather than a partial one.
    if (TextFile::read(path, &text, nullptr, kMaxSize) != TextFile::Result::Ok)
        return {};
    QStringList lines = TextCodec::splitLines(text);
    if (lines.size() > kLines)
        lines = lines.mid(0, kLines);
    return lines;
}

QStringList& applied()
{
    // A function-local static, created on first call and shared by every caller; the reference
    // lets callers fill it once and read it later.
    static QStringList lines;
    return lines;
}

} // namespace CaptionFile
