/*
 * Implements NpcModel as plain state plus one handler per control event. Most handlers store a
 * field and, when the value really changed, call regenerate(), which rebuilds the NPC text with
 * generate() and bumps the Ausgabe counter only if that text differs. Some handlers only store
 * their value, so okText() regenerates on demand unless Ausgabe was edited by hand. On the routine
 * side, setRtf1/RTF1_Change keep the routine text, clamp the selection, regenerate and re-list,
 * while setBisH/setBisM chain end times into the next row. GridSink sends a read-back routine
 * through the same handlers a user's edits take. Form_Load fills the completion-based lists, so it
 * runs before the lists are used.
 */
#include "editors/npcmodel.h"

#include "base/textcodec.h"
#include "knowledge/completion.h"

namespace {

// Three spaces that prefix every body line of the generated instance and every line the inventory
// and Aivar buttons append.
const QString kIndent = QStringLiteral("   ");

// Fills a combo box of completion words by prefix, as the window's load does: the box
// is empty, so it is refilled with the first 100 matching words and shows the first.
void fillByPrefix(NpcModel::Combo& box, const QString& prefix, const QStringList& words)
{
    StringCompletionList list(false);
    list.items = box.items;
    completionFilter(prefix, list, words);
    box.items = list.items;
    // The shown text is replaced only when something matched; with no matching completion words
    // the box keeps its previous text.
    if (!list.items.isEmpty())
        box.text = list.items.first();
}

} // namespace

// The read-back fills the grid as a user would type into its boxes.
class NpcModel::GridSink : public Routine::ReadBackSink {
public:
    explicit GridSink(NpcModel& m)
        : m_m(m)
    {
    }
    void setName2(const QString& text) override { m_m.name2_Change(text); }
    // Each column goes through the handler a user's edit would reach, so an end time that differs
    // from the row's current one chains into the next row's start. If row r's end arrives before
    // row r+1's start, the explicit start cell overwrites the chained value.
    void setCell(int row, Routine::Column column, const QString& text) override
    {
        switch (column) {
        case Routine::Column::TA:
            m_m.TA_Change(row, text);
            break;
        case Routine::Column::VonH:
            m_m.von_h_Change(row, text);
            break;
        case Routine::Column::VonM:
            m_m.von_m_Change(row, text);
            break;
        case Routine::Column::BisH:
            m_m.bis_h_Change(row, text);
            break;
        case Routine::Column::BisM:
            m_m.bis_m_Change(row, text);
            break;
        case Routine::Column::WP:
            // The caret passed is the text's length and the returned Edited is dropped; only the
            // upper-casing into the grid matters here.
            m_m.WP_Change(row, text, int(text.size()));
            break;
        }
    }

private:
    NpcModel& m_m;
};

// Each fixed list is built once on first call and returned by reference, so callers never pay for
// a rebuild.
const QStringList& NpcModel::npcTypes()
{
    static const QStringList l = {
        QStringLiteral("NPCTYPE_AMBIENT"),
        QStringLiteral("NPCTYPE_MAIN"),
        QStringLiteral("NPCTYPE_FRIEND"),
        QStringLiteral("NPCTYPE_OCAMBIENT"),
        QStringLiteral("NPCTYPE_OCMAIN"),
        QStringLiteral("NPCTYPE_BL_AMBIENT"),
        QStringLiteral("NPCTYPE_TAL_AMBIENT"),
        QStringLiteral("NPCTYPE_BL_MAIN"),
    };
    return l;
}

const QStringList& NpcModel::fightTactics()
{
    static const QStringList l = { QStringLiteral("FAI_HUMAN_COWARD"), QStringLiteral("FAI_HUMAN_NORMAL"),
        QStringLiteral("FAI_HUMAN_STRONG"), QStringLiteral("FAI_HUMAN_MASTER") };
    return l;
}

const QStringList& NpcModel::headMeshes()
{
    static const QStringList l = {
        QStringLiteral("Hum_Head_Psionic"),
        QStringLiteral("Hum_Head_Thief"),
        QStringLiteral("Hum_Head_Bald"),
        QStringLiteral("Hum_Head_Pony"),
        QStringLiteral("Hum_Head_Fighter"),
        QStringLiteral("Hum_Head_FatBald"),
        QStringLiteral("Hum_Head_BabeHair"),
        QStringLiteral("Hum_Head_Babe8"),
        QStringLiteral("Hum_Head_Babe7"),
        QStringLiteral("Hum_Head_Babe6"),
        QStringLiteral("Hum_Head_Babe5"),
        QStringLiteral("Hum_Head_Babe4"),
        QStringLiteral("Hum_Head_Babe3"),
        QStringLiteral("Hum_Head_Babe2"),
        QStringLiteral("Hum_Head_Babe1"),
        QStringLiteral("Hum_Head_Babe"),
    };
    return l;
}

const QStringList& NpcModel::bodyTextures()
{
    static const QStringList l = {
        QStringLiteral("BodyTex_P"),
        QStringLiteral("BodyTex_N"),
        QStringLiteral("BodyTex_L"),
        QStringLiteral("BodyTex_B"),
        QStringLiteral("BodyTexBabe_P"),
        QStringLiteral("BodyTexBabe_N"),
        QStringLiteral("BodyTexBabe_L"),
        QStringLiteral("BodyTexBabe_B"),
        QStringLiteral("BodyTex_Player"),
        QStringLiteral("BodyTex_T"),
        QStringLiteral("BodyTexBabe_F"),
        QStringLiteral("BodyTexBabe_S"),
    };
    return l;
}

const QStringList& NpcModel::overlays()
{
    static const QStringList l = { QStringLiteral("Arrogance"), QStringLiteral("Babe"), QStringLiteral("Flee"),
        QStringLiteral("Mage"), QStringLiteral("Militia"), QStringLiteral("Relaxed"), QStringLiteral("Tired") };
    return l;
}

const QStringList& NpcModel::flagNames()
{
    static const QStringList l = { QStringLiteral("NPC_FLAG_IMMORTAL"), QStringLiteral("NPC_FLAG_GHOST") };
    return l;
}

QString NpcModel::enterText()
{
    return QStringLiteral(" \r\n");
}

const QStringList& NpcModel::tabCaptions()
{
    static const QStringList l
        = { QStringLiteral("NPC-Instance"), QStringLiteral("Tagesablauf"), QStringLiteral("Ausgabe") };
    return l;
}

// Until Form_Load runs, the activity list is the form's full item list including "(keine)".
NpcModel::NpcModel(QStringList completionWords)
    : m_words(std::move(completionWords))
{
    // The grid as the form defines it: every activity box shows "(keine)".
    for (Routine::Row& r : m_grid)
        r.ta = Routine::noActivity();
    m_taItems = Routine::formActivityItems();
    m_hours = Routine::hourItems();
    m_minutes = Routine::minuteItems();
}

void NpcModel::Form_Load()
{
    // The routine built from the form's grid goes into the routine editor (which
    // regenerates and lists), tab 0 is selected, the routines are listed and the NPC
    // text generated; only then are the lists filled, so the text made here still has
    // the form's empty guild and armour.
    setRtf1(BuildRoutine());
    m_tab = 0;
    ListRoutines();
    regenerate();
    // Each call appends one more "24" to the hour list, so a model expects a single load.
    m_hours << QStringLiteral("24");
    fillByPrefix(m_armor, QStringLiteral("ITAR_"), m_words);
    fillByPrefix(m_gilde, QStringLiteral("GIL_"), m_words);
    fillByPrefix(m_aivar2, QStringLiteral("AIV_"), m_words);
    // The 59 form items are narrowed by the prefix, which drops "(keine)".
    StringCompletionList ta(true);
    ta.items = Routine::formActivityItems();
    completionFilter(QStringLiteral("TA_"), ta, m_words);
    m_taItems = ta.items;
    // value(0) gives an empty string when no "TA_" word matched. Every row gets the first narrowed
    // activity, then rows from 3 on are cleared, so only rows 0 to 2 start with an activity.
    for (Routine::Row& r : m_grid)
        r.ta = m_taItems.value(0);
    for (int i = 3; i < Routine::kRows; ++i)
        m_grid[i].ta.clear();
}

// ---------------------------------------------------------------- the NPC text

QString NpcModel::aToC() const
{
    // The bar runs -6..0 and the shown number is its negation: the default bar -1 shows "1".
    return QString::number(-m_aToCBar);
}

QString NpcModel::setf() const
{
    return QString::number(-m_setfBar);
}

QString NpcModel::fatness() const
{
    // The shown number is -value / 100, written in its shortest form with a point.
    const int n = -m_fatnessBar;
    // Worked examples: bar -35 gives n 35, "0" plus ".3" plus "5" = "0.35". Bar 50 gives "-0.5".
    // Bar -100 gives "1" with no fraction.
    const int a = n < 0 ? -n : n;
    QString t = n < 0 ? QStringLiteral("-") : QString();
    t += QString::number(a / 100);
    const int frac = a % 100;
    if (frac != 0) {
        t += u'.';
        t += QString::number(frac / 10);
        if (frac % 10 != 0)
            t += QString::number(frac % 10);
    }
    return t;
}

QString NpcModel::generate() const
{
    const QString slashes(65, u'/');
    // With nameg ticked, the name is written as a quoted string literal; otherwise the bare text
    // is used.
    const QString nameValue = m_nameg ? u'"' + m_name1 + u'"' : m_name1;
    QString t;
    auto line = [&t](const QString& s) {
        t += s;
        t += u'\n';
    };
    line(slashes);
    line(QString(13, u'/') + QString(8, u' ') + m_name1 + QString(8, u' ') + QString(15, u'/'));
    line(slashes);
    // mid(4) drops the guild's first four characters: Gilde "GIL_PAL", ID "300" and name "Diego"
    // give "INSTANCE PAL_300_Diego (Npc_Default)".
    line(QStringLiteral("INSTANCE ") + m_gilde.text.mid(4) + u'_' + m_id + u'_' + m_name1
        + QStringLiteral(" (Npc_Default)"));
    line(QStringLiteral("{"));
    line(QString());
    line(kIndent + QStringLiteral("name    = ") + nameValue + u';');
    line(kIndent + QStringLiteral("guild   = ") + m_gilde.text + u';');
    line(kIndent + QStringLiteral("id      = ") + m_id + u';');
    line(kIndent + QStringLiteral("voice   = ") + m_voice + u';');
    line(kIndent + QStringLiteral("flags   = ") + m_flags + u';');
    line(kIndent + QStringLiteral("npcType = ") + m_npcType + u';');
    line(QString());
    // The chapter call is left out only when the bar is 0; the blank line after it is always
    // written.
    if (aToC() != QLatin1String("0"))
        line(kIndent + QStringLiteral("B_SetAttributesToChapter (self,") + aToC() + QStringLiteral(");"));
    line(QString());
    line(kIndent + QStringLiteral("fight_tactic = ") + m_fightTactic + u';');
    line(kIndent + QStringLiteral("//--------- Inventar -------------"));
    line(QString());
    line(m_inventar);
    line(kIndent + QStringLiteral("//--------- Aivar ----------------"));
    line(QString());
    line(m_aivar);
    line(kIndent + QStringLiteral("//--------- visual ---------------"));
    line(QString());
    line(kIndent + QStringLiteral("B_SetNpcVisual      (self,") + m_sex + QStringLiteral(",\"") + m_kopfform
        + QStringLiteral("\",") + m_facetex + u',' + m_bodyTex + u',' + m_armor.text + QStringLiteral("); "));
    line(kIndent + QStringLiteral("Mdl_SetModelFatness (self, ") + fatness() + QStringLiteral(");"));
    line(kIndent + QStringLiteral("Mdl_ApplyOverlayMds (self, \"Humans_") + m_mds + QStringLiteral(".mds\");"));
    line(QString());
    if (m_talents)
        line(kIndent + QStringLiteral("B_GiveNpcTalents(self);"));
    line(QString());
    if (setf() != QLatin1String("0"))
        line(kIndent + QStringLiteral("B_SetFightSkills (self, ") + setf() + QStringLiteral(");"));
    line(QString());
    // With no routine listed in the routine editor, the assignment is written with an empty value.
    line(kIndent + QStringLiteral("daily_routine       = ") + m_list1.value(0) + u';');
    line(QString());
    line(QStringLiteral("};"));
    // The whole routine editor text follows "};" as it stands, with no separator added.
    t += m_rtf1;
    return t;
}

void NpcModel::regenerate()
{
    // m_lastGenerated is always updated, even when the counter is not. A regeneration overwrites
    // any hand edit in Ausgabe.
    m_lastGenerated = generate();
    if (m_ausgabe != m_lastGenerated) {
        m_ausgabe = m_lastGenerated;
        ++m_ausgabeRev;
    }
}

QString NpcModel::okText() const
{
    // If Ausgabe still equals the last regeneration, inputs that store without regenerating may
    // have moved on since. Example: after typing a new Name1, OK still emits the new name. A
    // hand-edited Ausgabe is returned unchanged.
    return m_ausgabe == m_lastGenerated ? generate() : m_ausgabe;
}

void NpcModel::Command1_Click()
{
    regenerate();
}

// ---------------------------------------------------------------- tab NPC-Instance

NpcModel::Edited NpcModel::Name1_Change(const QString& typed, int caret)
{
    // No regeneration here; the new name reaches Ausgabe on the next regenerating event or through
    // okText().
    QString t = typed;
    t.replace(u' ', u'_');
    m_name1 = t;
    return { t, caret };
}

void NpcModel::nameg_Click(bool ticked)
{
    m_nameg = ticked;
}

void NpcModel::ID_Change(const QString& text)
{
    // Equal text returns early, so no regeneration runs and the counter does not move. The other
    // text handlers follow the same pattern.
    if (text == m_id)
        return;
    m_id = text;
    regenerate();
}

void NpcModel::Gilde_Change(const QString& text)
{
    // Typed guild text is only stored; a pick from the list regenerates at once.
    m_gilde.text = text;
}

void NpcModel::Gilde_Click(int index)
{
    // An index outside the list is ignored and leaves the shown text unchanged.
    if (index < 0 || index >= m_gilde.items.size())
        return;
    m_gilde.text = m_gilde.items.at(index);
    regenerate();
}

void NpcModel::Voice_Change(const QString& text)
{
    if (text == m_voice)
        return;
    m_voice = text;
    regenerate();
}

void NpcModel::Flags1_ItemCheck(int item, bool ticked)
{
    if (item < 0 || item >= 2 || m_flagTicks[item] == ticked)
        return;
    m_flagTicks[item] = ticked;
    QStringList on;
    for (int i = 0; i < 2; ++i)
        if (m_flagTicks[i])
            on << flagNames().at(i);
    // Both ticked gives "NPC_FLAG_IMMORTAL|NPC_FLAG_GHOST", none gives "0".
    m_flags = on.isEmpty() ? QStringLiteral("0") : on.join(u'|');
    regenerate();
}

void NpcModel::NPCtype_Change(const QString& text)
{
    if (text == m_npcType)
        return;
    m_npcType = text;
    regenerate();
}

bool NpcModel::A_to_c2_Change(int value)
{
    // Out-of-range values return false and change nothing. An in-range value equal to the current
    // one returns true without regenerating.
    if (value < -6 || value > 0)
        return false;
    if (value != m_aToCBar) {
        m_aToCBar = value;
        regenerate();
    }
    return true;
}

bool NpcModel::VScroll1_Change(int value)
{
    if (value < -100 || value > 100)
        return false;
    if (value != m_fatnessBar) {
        m_fatnessBar = value;
        regenerate();
    }
    return true;
}

bool NpcModel::VScroll2_Change(int value)
{
    if (value < -100 || value > 0)
        return false;
    if (value != m_setfBar) {
        m_setfBar = value;
        regenerate();
    }
    return true;
}

void NpcModel::Fight_Tactic_Change(const QString& text)
{
    if (text == m_fightTactic)
        return;
    m_fightTactic = text;
    regenerate();
}

void NpcModel::Option_Click(int option, bool ticked)
{
    if (option != 1 && option != 2)
        return;
    // Unticking the current option leaves option 0 but keeps Sex as it was. Ticking stores the
    // option even when Sex does not change.
    if (!ticked) {
        if (m_option == option)
            m_option = 0;
        return;
    }
    m_option = option;
    const QString sex = option == 1 ? QStringLiteral("MALE") : QStringLiteral("FEMALE");
    if (sex == m_sex)
        return;
    m_sex = sex;
    regenerate();
}

void NpcModel::Kopfform_Change(const QString& text)
{
    if (text == m_kopfform)
        return;
    m_kopfform = text;
    regenerate();
}

void NpcModel::facetex_Change(const QString& text)
{
    if (text == m_facetex)
        return;
    m_facetex = text;
    regenerate();
}

void NpcModel::BodyTex_Change(const QString& text)
{
    if (text == m_bodyTex)
        return;
    m_bodyTex = text;
    regenerate();
}

void NpcModel::Armor_Change(const QString& text)
{
    m_armor.text = text;
}

void NpcModel::Armor_Click(int index)
{
    if (index < 0 || index >= m_armor.items.size())
        return;
    m_armor.text = m_armor.items.at(index);
    regenerate();
}

void NpcModel::mds_Change(const QString& text)
{
    if (text == m_mds)
        return;
    m_mds = text;
    regenerate();
}

void NpcModel::Talents_Click(bool ticked)
{
    if (ticked == m_talents)
        return;
    m_talents = ticked;
    regenerate();
}

void NpcModel::Inventar_Change(const QString& text)
{
    if (text == m_inventar)
        return;
    m_inventar = text;
    // The inventory counter moves before regeneration, so a view refreshes the inventory editor as
    // well as Ausgabe.
    ++m_inventarRev;
    regenerate();
}

void NpcModel::Aivar2_Change(const QString& text)
{
    m_aivar2.text = text;
}

void NpcModel::Aivar2_Click(int index)
{
    if (index >= 0 && index < m_aivar2.items.size())
        m_aivar2.text = m_aivar2.items.at(index);
}

void NpcModel::Aivar_Change(const QString& text)
{
    // Aivar_Change never regenerates; Command14_Click regenerates after appending.
    if (text == m_aivar)
        return;
    m_aivar = text;
    ++m_aivarRev;
}

void NpcModel::Ausgabe_Change(const QString& text)
{
    // Storing without regenerating makes Ausgabe differ from m_lastGenerated, which is how
    // okText() recognises a hand edit.
    if (text == m_ausgabe)
        return;
    m_ausgabe = text;
    ++m_ausgabeRev;
}

void NpcModel::Command2_Click()
{
    // Appending through Inventar_Change bumps the inventory counter and regenerates, just as
    // typing would.
    Inventar_Change(m_inventar + kIndent + QStringLiteral("EquipItem (self, ITEM);") + enterText());
}

void NpcModel::Command3_Click()
{
    Inventar_Change(m_inventar + kIndent + QStringLiteral("CreateInvItems (self, ITEM,1);") + enterText());
}

void NpcModel::Command14_Click()
{
    Aivar_Change(
        m_aivar + kIndent + QStringLiteral("self.aivar[") + m_aivar2.text + QStringLiteral("]  = TRUE;") + enterText());
    regenerate();
}

void NpcModel::SSTab1_Click(int tab)
{
    // Re-selecting the current tab or passing an index outside 0..2 does nothing, not even a
    // regeneration.
    if (tab < 0 || tab >= tabCaptions().size() || tab == m_tab)
        return;
    m_tab = tab;
    regenerate();
    if (tab == 1)
        m_label20 = u'_' + m_id + QStringLiteral(" ()");
}

// ---------------------------------------------------------------- tab Tagesablauf

void NpcModel::setRtf1(const QString& text)
{
    // The selection is reset before RTF1_Change, which returns early on equal text, so the reset
    // holds even when the text is unchanged.
    m_selStart = 0;
    m_selLength = 0;
    RTF1_Change(text);
}

void NpcModel::RTF1_Change(const QString& text)
{
    if (text == m_rtf1)
        return;
    m_rtf1 = text;
    ++m_rtf1Rev;
    // Re-clamps the old selection to the new length: a start of 50 in a text now 20 characters
    // long becomes 20, with length 0.
    RTF1_Select(m_selStart, m_selLength);
    regenerate();
    ListRoutines();
}

void NpcModel::RTF1_Select(int start, int length)
{
    const int n = int(m_rtf1.size());
    m_selStart = qBound(0, start, n);
    // The length may not reach past the end: start 8 with length 10 in a 12-character text keeps
    // 4.
    m_selLength = qBound(0, length, n - m_selStart);
}

void NpcModel::ListRoutines()
{
    m_list1 = Routine::list(m_rtf1);
    // Re-listing always clears the List1 selection, so the replace and read-back buttons need a
    // new pick afterwards.
    m_list1Index = -1;
}

void NpcModel::List1_Click(int index)
{
    m_list1Index = (index >= 0 && index < m_list1.size()) ? index : -1;
}

void NpcModel::name2_Change(const QString& text)
{
    m_name2 = text;
}

void NpcModel::TA_Change(int row, const QString& text)
{
    if (rowOk(row))
        m_grid[row].ta = text;
}

void NpcModel::TA_Click(int row, int index)
{
    if (rowOk(row) && index >= 0 && index < m_taItems.size())
        m_grid[row].ta = m_taItems.at(index);
}

void NpcModel::von_h_Change(int row, const QString& text)
{
    if (rowOk(row))
        m_grid[row].vonH = text;
}

void NpcModel::von_m_Change(int row, const QString& text)
{
    if (rowOk(row))
        m_grid[row].vonM = text;
}

// Time chaining: an end time that does not close the day (differs from the start of row
// 0) becomes the start of the next row, component by component. Row 18 has no next.
void NpcModel::setBisH(int row, const QString& text)
{
    // No row check here; callers check with rowOk before calling. Example: row 0 starts 06:00 and
    // row 2's end becomes 08 with minutes 00, so row 3 starts at 08. Setting the end to 06 with
    // minutes 00 closes the day and chains nothing.
    Routine::Row& r = m_grid[row];
    r.bisH = text;
    const Routine::Row& first = m_grid[0];
    if (row < Routine::kRows - 1 && (r.bisH != first.vonH || r.bisM != first.vonM))
        m_grid[row + 1].vonH = r.bisH;
}

void NpcModel::setBisM(int row, const QString& text)
{
    Routine::Row& r = m_grid[row];
    r.bisM = text;
    const Routine::Row& first = m_grid[0];
    // The comparison uses the row's current hour with the new minutes, so the order in which hour
    // and minutes are set decides whether chaining happens.
    if (row < Routine::kRows - 1 && (r.bisH != first.vonH || r.bisM != first.vonM))
        m_grid[row + 1].vonM = r.bisM;
}

void NpcModel::bis_h_Change(int row, const QString& text)
{
    if (rowOk(row) && text != m_grid[row].bisH)
        setBisH(row, text);
}

void NpcModel::bis_m_Change(int row, const QString& text)
{
    if (rowOk(row) && text != m_grid[row].bisM)
        setBisM(row, text);
}

void NpcModel::von_h_Click(int row, int index)
{
    // The row check is left to von_h_Change.
    if (index >= 0 && index < m_hours.size())
        von_h_Change(row, m_hours.at(index));
}

void NpcModel::von_m_Click(int row, int index)
{
    if (index >= 0 && index < m_minutes.size())
        von_m_Change(row, m_minutes.at(index));
}

void NpcModel::bis_h_Click(int row, int index)
{
    // Unlike bis_h_Change, a pick from the list chains even when it repeats the current value.
    if (rowOk(row) && index >= 0 && index < m_hours.size())
        setBisH(row, m_hours.at(index));
}

void NpcModel::bis_m_Click(int row, int index)
{
    if (rowOk(row) && index >= 0 && index < m_minutes.size())
        setBisM(row, m_minutes.at(index));
}

NpcModel::Edited NpcModel::WP_Change(int row, const QString& typed, int caret)
{
    // The upper-cased text is returned even for a bad row, so the view shows upper case while the
    // grid stays unchanged.
    const QString up = TextCodec::upper(typed);
    if (rowOk(row))
        m_grid[row].wp = up;
    return { up, caret };
}

QString NpcModel::BuildRoutine() const
{
    return Routine::build(m_name2, m_id, m_grid);
}

void NpcModel::message(const QString& text, const QString& title)
{
    if (onMessage)
        onMessage(Message { text, title });
}

void NpcModel::Command9_Click()
{
    setRtf1(m_rtf1 + BuildRoutine());
    // setRtf1 re-lists only when the text changed; this call re-lists and clears the List1
    // selection in every case.
    ListRoutines();
}

void NpcModel::Command7_Click()
{
    if (m_list1Index < 0) {
        message(Routine::noneSelected(), Routine::replaceTitle());
        return;
    }
    // The routine named by the selected List1 entry is replaced in the editor text by one built
    // from the grid; on failure r.where feeds the message.
    const Routine::ReplaceResult r = Routine::replaceMarked(m_rtf1, m_list1.at(m_list1Index), BuildRoutine());
    if (r.ok)
        setRtf1(r.text);
    else
        message(Routine::replaceMessage(r.where), Routine::replaceTitle());
    ListRoutines();
}

void NpcModel::Command11_Click()
{
    const QString routine = BuildRoutine();
    // Replaces the editor selection: start 10 and length 5 keep characters 0..9, insert the
    // routine, then continue from character 15.
    setRtf1(m_rtf1.left(m_selStart) + routine + m_rtf1.mid(m_selStart + m_selLength));
    ListRoutines();
}

void NpcModel::Command10_Click()
{
    if (m_list1Index < 0) {
        message(Routine::noneSelected(), Routine::replaceTitle());
        return;
    }
    GridSink sink(*this);
    // The read-back fills name2 and the grid through GridSink. The editor text and List1 are not
    // touched, so the selection survives.
    const Routine::ReadBackResult r = Routine::readBack(m_rtf1, m_list1.at(m_list1Index), m_id, sink);
    if (!r.ok)
        message(Routine::readBackMessage(r), Routine::readBackTitle());
}
