#pragma once
// The form model of the NPC editor "NpcManager": every input of its three tabs, the
// rules that run as the user's input arrives, the NPC text of "Ausgabe" regenerated on
// exactly the events that regenerate it in the window, and the daily-routine tab (the
// routine editor, its routine list and the grid of 19 rows with its tools).
//
// The window NpcManager and `velmora-cli generate npc|routine` are both views over this
// model: each user action is one call, named after the control and its event where the
// window has one. Qt Core only.
#include "editors/routinebuilder.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class NpcModel {
public:
    // A text box's text after one of its rules ran, and where the caret stays.
    struct Edited {
        QString text;
        int caret = 0;
    };
    // A message box: text lines joined by LF, title, always with the error icon.
    struct Message {
        QString text;
        QString title;
    };
    // A combo box: the items of its list and the text it shows.
    struct Combo {
        QStringList items;
        QString text;
    };

    // The fixed lists of the form.
    static const QStringList& npcTypes();
    static const QStringList& fightTactics();
    static const QStringList& headMeshes();
    static const QStringList& bodyTextures();
    static const QStringList& overlays();
    static const QStringList& flagNames();
    // The hidden text `Enter` (space, CR, LF): the line end of the inventory and AI
    // variable buttons.
    static QString enterText();
    // Captions of the tabs of SSTab1.
    static const QStringList& tabCaptions();

    // `completionWords` fill Gilde, Armor and Aivar2 when the window loads.
    explicit NpcModel(QStringList completionWords = {});

    // Where message boxes go (default: nowhere).
    std::function<void(const Message&)> onMessage;

    // The window's load, in the order the window does it.
    void Form_Load();

    // ---- tab "NPC-Instance"
    // Every space becomes "_" at once; the caret stays where it was.
    Edited Name1_Change(const QString& typed, int caret);
    void nameg_Click(bool ticked);
    void ID_Change(const QString& text);
    // Typed text of Gilde; a pick from its list is Gilde_Click.
    void Gilde_Change(const QString& text);
    void Gilde_Click(int index);
    void Voice_Change(const QString& text);
    // Ticks or unticks entry i of Flags1 (a click on its check box).
    void Flags1_ItemCheck(int item, bool ticked);
    void NPCtype_Change(const QString& text);
    // The up/down bars, by the value of the bar itself (the shown number is its
    // negation): A_to_c2 -6..0, VScroll1 -100..100, VScroll2 -100..0. Values outside
    // the range are refused (false).
    bool A_to_c2_Change(int value);
    bool VScroll1_Change(int value);
    bool VScroll2_Change(int value);
    void Fight_Tactic_Change(const QString& text);
    // Option1 "männlich", Option2 "weiblich": ticking one sets Sex and unticks the other.
    void Option_Click(int option, bool ticked);
    void Kopfform_Change(const QString& text);
    void facetex_Change(const QString& text);
    void BodyTex_Change(const QString& text);
    void Armor_Change(const QString& text);
    void Armor_Click(int index);
    void mds_Change(const QString& text);
    void Talents_Click(bool ticked);
    void Inventar_Change(const QString& text);
    void Aivar2_Change(const QString& text);
    void Aivar2_Click(int index);
    void Aivar_Change(const QString& text);
    // The text of Ausgabe edited by hand (no regeneration).
    void Ausgabe_Change(const QString& text);

    // "Klick mich!": regenerate the NPC text.
    void Command1_Click();
    // "EquipItem (self, ITEM);" and "CreateInvItems (self, ITEM,1);".
    void Command2_Click();
    void Command3_Click();
    // "einfügen" (also a double click in Aivar2).
    void Command14_Click();
    // A change of tab (0..2).
    void SSTab1_Click(int tab);
    // What "OK" inserts: the text of Ausgabe; when the inputs changed since the last
    // regeneration and Ausgabe was not edited by hand since, the text regenerated.
    QString okText() const;

    // ---- tab "Tagesablauf"
    void RTF1_Change(const QString& text);
    // The selection of the routine editor (character offsets).
    void RTF1_Select(int start, int length);
    // Selects entry i of List1 (-1 for none).
    void List1_Click(int index);
    void name2_Change(const QString& text);
    void TA_Change(int row, const QString& text);
    void TA_Click(int row, int index);
    void von_h_Change(int row, const QString& text);
    void von_m_Change(int row, const QString& text);
    void bis_h_Change(int row, const QString& text);
    void bis_m_Change(int row, const QString& text);
    // Picks from the lists of the time boxes.
    void von_h_Click(int row, int index);
    void von_m_Click(int row, int index);
    void bis_h_Click(int row, int index);
    void bis_m_Click(int row, int index);
    // Every change is turned into upper case at once; the caret stays.
    Edited WP_Change(int row, const QString& typed, int caret);

    // "erstellte TA anhängen", "Markierte TA ersetzen", "Unten Markierten Teil
    // ersetzen", "markierte TA zur Bearbeitung übernehmen".
    void Command9_Click();
    void Command7_Click();
    void Command11_Click();
    void Command10_Click();

    QString BuildRoutine() const;
    void ListRoutines();

    // ---- state
    const QString& name1() const { return m_name1; }
    bool nameg() const { return m_nameg; }
    const QString& id() const { return m_id; }
    const Combo& gilde() const { return m_gilde; }
    const QString& voice() const { return m_voice; }
    bool flagTicked(int item) const { return item >= 0 && item < 2 && m_flagTicks[item]; }
    const QString& flags() const { return m_flags; }
    const QString& npcType() const { return m_npcType; }
    int aToCBar() const { return m_aToCBar; }
    QString aToC() const; // the shown number
    const QString& fightTactic() const { return m_fightTactic; }
    // 1 or 2 for the ticked option, 0 for none.
    int option() const { return m_option; }
    const QString& sex() const { return m_sex; }
    const QString& kopfform() const { return m_kopfform; }
    const QString& facetex() const { return m_facetex; }
    const QString& bodyTex() const { return m_bodyTex; }
    const Combo& armor() const { return m_armor; }
    int fatnessBar() const { return m_fatnessBar; }
    QString fatness() const;
    const QString& mds() const { return m_mds; }
    bool talents() const { return m_talents; }
    int setfBar() const { return m_setfBar; }
    QString setf() const;
    const QString& inventar() const { return m_inventar; }
    const Combo& aivar2() const { return m_aivar2; }
    const QString& aivar() const { return m_aivar; }
    const QString& ausgabe() const { return m_ausgabe; }
    int tab() const { return m_tab; }

    const QString& rtf1() const { return m_rtf1; }
    int rtf1SelStart() const { return m_selStart; }
    int rtf1SelLength() const { return m_selLength; }
    const QStringList& list1() const { return m_list1; }
    int list1Index() const { return m_list1Index; }
    const QString& name2() const { return m_name2; }
    const QString& label20() const { return m_label20; }
    const Routine::Grid& grid() const { return m_grid; }
    const QStringList& taItems() const { return m_taItems; }
    const QStringList& hourList() const { return m_hours; }
    const QStringList& minuteList() const { return m_minutes; }

    // Change counters, one per text that the window shows in an editor or list, so a
    // view refreshes only what changed.
    quint64 ausgabeRevision() const { return m_ausgabeRev; }
    quint64 rtf1Revision() const { return m_rtf1Rev; }
    quint64 inventarRevision() const { return m_inventarRev; }
    quint64 aivarRevision() const { return m_aivarRev; }

    // The NPC text from the current inputs (what a regeneration would write).
    QString generate() const;

private:
    void regenerate();
    void setRtf1(const QString& text);
    void message(const QString& text, const QString& title);
    void setBisH(int row, const QString& text);
    void setBisM(int row, const QString& text);
    static bool rowOk(int row) { return row >= 0 && row < Routine::kRows; }
    class GridSink;

    QStringList m_words;

    QString m_name1;
    bool m_nameg = true;
    QString m_id;
    Combo m_gilde;
    QString m_voice;
    std::array<bool, 2> m_flagTicks {};
    QString m_flags = QStringLiteral("0");
    QString m_npcType = QStringLiteral("NPCTYPE_MAIN");
    int m_aToCBar = -1;
    QString m_fightTactic = QStringLiteral("FAI_HUMAN_MASTER");
    int m_option = 1;
    QString m_sex = QStringLiteral("MALE");
    QString m_kopfform;
    QString m_facetex;
    QString m_bodyTex;
    Combo m_armor;
    int m_fatnessBar = 0;
    QString m_mds;
    bool m_talents = false;
    int m_setfBar = 0;
    QString m_inventar;
    Combo m_aivar2;
    QString m_aivar;
    QString m_ausgabe;
    // The text the last regeneration wrote, to tell a hand-edited Ausgabe from one
    // that only lags behind the inputs.
    QString m_lastGenerated;
    int m_tab = 0;

    QString m_rtf1;
    int m_selStart = 0;
    int m_selLength = 0;
    QStringList m_list1;
    int m_list1Index = -1;
    QString m_name2 = QStringLiteral("Start");
    QString m_label20 = QStringLiteral("_300 ()");
    Routine::Grid m_grid;
    QStringList m_taItems;
    QStringList m_hours;
    QStringList m_minutes;

    quint64 m_ausgabeRev = 0;
    quint64 m_rtf1Rev = 0;
    quint64 m_inventarRev = 0;
    quint64 m_aivarRev = 0;
};
