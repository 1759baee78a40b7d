#pragma once
// The form of the item editor Itemmanager without its widgets: every input, the values
// derived from them, the presets and the generated item text. The window and the
// command line (velmora-cli generate item) are views that replay the user's events
// on it: a change of a text, a pick from a list, a click on a check box, an option
// button or "Klick mich!", a preset.
//
// The text is rebuilt only on the events that rebuild it in the form; a change of
// Instance_name or visual reaches it at the next rebuild.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace Item {

// The inputs, by the names of their controls.
enum class Control {
    Instance_name,
    name1,
    Mainflag1,
    Flags1,
    visual,
    visual_skin,
    Material,
    effect,
    value,
    Protection, // Protection(0) .. Protection(4)
    visual_change,
    Cond_atr,
    Cond_value,
    Change_atr,
    Change_value,
    DamageType,
    DamageTotal,
    range,
    Spel,
    Mag_Circle,
    Munition,
    Nutrition,
    ScemeName,
    Description1,
    TEXT1, // TEXT1(0) .. TEXT1(5)
    COUNT1, // COUNT1(0) .. COUNT1(5)
};

// What a change of the control does.
enum class Reaction {
    None, // visual: nothing until the next rebuild
    Spaces, // Instance_name: spaces become "_" at once, nothing else
    Rebuild, // the text is rebuilt on each change
    RebuildOnPick, // combo box: rebuilt on each change and on each pick from the list
    Category, // Mainflag1: the category rule
    Kind, // Flags1: the kind rule
};

struct ControlInfo {
    const char* name;
    Control control;
    int count; // elements of a control array, 1 for a single control
    Reaction reaction;
    bool comboBox;
};

// Every input control in the order of the form.
const std::array<ControlInfo, 26>& controls();
const ControlInfo& info(Control c);
// The control named `name` ("value", "Protection(2)", "TEXT1(0)"), with its index.
struct ControlRef {
    Control control;
    int index;
};
std::optional<ControlRef> controlByName(const QString& name);

// The check lists.
enum class CheckList { Flags2, wear1 };

// The fixed lists of the form.
const QStringList& categories(); // Mainflag1
const QStringList& flags2Entries(); // "Stapelbar", ...
const QStringList& wearEntries(); // "WEAR_TORSO", ...
const QStringList& materials();
const QStringList& attributes(); // Cond_atr, Change_atr
const QStringList& damageTypes();
const QStringList& circles(); // Mag_Circle
const QStringList& schemeNames(); // ScemeName, each in its own double quotes
// The fixed list of a combo box; empty for the pick lists read from files and for
// Flags1, whose list follows the category (kinds()).
QStringList fixedEntries(Control c);

// The category table: the main flag of a category and the kinds it offers. Any other
// text is its own main flag and offers no kinds.
QString mainflagOf(const QString& category);
QStringList kindsOf(const QString& category);
// The kind table: the kind flag of a kind ("einfacher Gegenstand" has none). Any other
// text is its own flag.
QString kindFlagOf(const QString& kind);

enum class Preset { Armor, Weapon, Food };
// "Rüstung", "Waffe", "Food"
QString presetCaption(Preset p);
std::optional<Preset> presetByCaption(const QString& caption);

// The quoting rule: a text of two or more characters that is not already enclosed in
// double quotes gets them; shorter texts are written as they are.
QString Gensefus(const QString& text);

// The whole state of the form.
struct Inputs {
    std::array<QString, 40> texts; // by slot(), see Model::text
    std::array<bool, 4> flags2 {};
    std::array<bool, 3> wear1 {};
    int option = 1; // 1 "Kein Effekt", 2 "Equip Effekt", 3 "einmalige Benutzung"
};

struct Derived {
    QString Mainflag;
    QString flags4;
    QString Flags3;
    QString Flags;
    QString wear;
};

// The item text for the inputs and derived values, CR LF line ends.
QString generate(const Inputs& in, const Derived& derived);

class Model {
public:
    // A freshly loaded form.
    Model();

    // A change of the control's text, as typed or set: nothing happens when the text
    // stays the same.
    void setText(Control c, int index, const QString& text);
    void setText(Control c, const QString& text) { setText(c, 0, text); }
    // A pick from the combo box's list. Controls that react to a pick run their rule
    // even when the text stays the same; for the others it is a change.
    void pick(Control c, const QString& text);
    // A click on an entry of a check list that sets its tick to `on`: nothing happens
    // when it already is.
    void setChecked(CheckList list, int row, bool on);
    // A click on the option button `index` (1 to 3) of the tab "Benutzen".
    void Option1_Click(int index);
    // "Klick mich!": rebuilds the text.
    void Command1_Click();
    void applyPreset(Preset p);
    void Armor_Click() { applyPreset(Preset::Armor); }
    void weapon_Click() { applyPreset(Preset::Weapon); }
    void food_Click() { applyPreset(Preset::Food); }

    QString text(Control c, int index = 0) const;
    bool checked(CheckList list, int row) const;
    int option() const { return m_in.option; }
    // The kinds Flags1 offers now.
    const QStringList& kinds() const { return m_kinds; }
    const Inputs& inputs() const { return m_in; }
    const Derived& derived() const { return m_derived; }
    // The text as last built (the text of Ausgabe).
    const QString& output() const { return m_output; }
    // Counts the rebuilds, so that a view knows when to show the text anew.
    quint64 generation() const { return m_generation; }

private:
    static int slot(Control c, int index);
    QString& ref(Control c, int index = 0) { return m_in.texts[size_t(slot(c, index))]; }
    // Stores the text and runs the control's rule, whether or not it changed.
    void assign(Control c, int index, const QString& text);
    void react(Control c);
    void categoryRule();
    void kindRule();
    void flags2Rule();
    void wearRule();
    void tick(CheckList list, int row, bool on);
    void recomputeFlags();
    void rebuild();
    void formLoad();

    Inputs m_in;
    Derived m_derived;
    QStringList m_kinds;
    QString m_output;
    quint64 m_generation = 0;
    bool m_filling = false; // a preset is filling the inputs
};

} // namespace Item
