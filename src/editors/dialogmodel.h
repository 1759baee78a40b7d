#pragma once
// The form model of the dialog editor "Dialogmanager": every input of the window, the
// rules that react to them and the generated text. The window is a view over it, and
// velmora-cli generate dialog replays the same model.
//
// One dialog of an NPC: its instance and condition function (tab "Instance"), the
// information function with up to ten spoken lines and up to five choices with ten
// lines each (tab "Befehle", pages 0 "Info" to 5 "Choice 5"). The text is generated
// when the tab "Ausgabe" is opened from another tab, and only then.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class DialogModel {
public:
    static constexpr int kPages = 6; // page 0 "Info", pages 1..5 "Choice 1".."Choice 5"
    static constexpr int kLinesPerPage = 10;
    static constexpr int kLines = kPages * kLinesPerPage; // Dialog(n) and SO(n), n = 10·p + i

    // The tabs of SSTab1.
    enum class Tab { Instance = 0, Befehle = 1, Ausgabe = 2 };

    // Who speaks a line: the entries of the lists SO.
    enum class Speaker { SelfOther, OtherSelf };
    static QString speakerText(Speaker s); // "self, other" / "other,self"
    static std::optional<Speaker> speakerFromText(const QString& entry);

    // Every control that carries an input, by its own name.
    enum class Field {
        person,
        Instance,
        DiaName,
        nr,
        Permanent,
        Important,
        Text1,
        If_know,
        Info,
        If_Has,
        item,
        ItemAnzahl,
        If_Variable,
        Variable,
        If_andere,
        Ueberpruefung, // Überprüfung
        choice,        // choice(p), p = 0..5
        Choice_text,   // Choice_text(p), p = 1..5
        Dialog,        // Dialog(n), n = 0..59
        SO,            // SO(n), n = 0..59
    };
    enum class Kind { Text, Check, List };
    struct Control {
        Field field;
        int index = 0; // the element of a control array, 0 otherwise
        bool operator==(const Control&) const = default;
    };
    static Kind kindOf(Field f);
    // The control named `name` as the system writes it: "person", "Überprüfung",
    // "choice(2)", "Dialog(13)"; nullopt for a name no control has.
    static std::optional<Control> findControl(const QString& name);
    // The reverse: "Dialog(13)".
    static QString controlName(Control c);
    // The object name of the control's widget: the name, an array element with its
    // index after an underscore ("Dialog_13").
    static QString objectName(Control c);
    // Every control, in the order of the form (tab "Instance", then page by page).
    static QList<Control> allControls();

    DialogModel();

    // ---- inputs. Each setter runs the rule of its control, as typing or clicking does.
    void setText(Control c, const QString& text);
    QString text(Control c) const;
    void setChecked(Control c, bool on);
    bool checked(Control c) const;
    void setSpeaker(Control c, Speaker s);
    Speaker speaker(Control c) const;

    // ---- rules
    // The hidden Description: Text1 in double quotes, DIALOG_ENDE alone.
    static QString descriptionOf(const QString& text1);
    QString Description() const { return m_description; }
    // The two captions beside Text1: a double quote each, empty while Text1 is
    // DIALOG_ENDE.
    QString quoteCaption() const;
    // The caption "Desciption" is greyed while Important is ticked.
    bool descriptionCaptionEnabled() const { return !m_important; }

    // ---- generation
    // A built part; `failed` when it could not be built (its text is then empty).
    // For the function part, `page` and `line` tell where the build stopped.
    struct Part {
        QString text;
        bool failed = false;
        int page = 0;
        int line = 0;
    };
    Part BuildInfoInstance() const;
    Part BuildInfoFunctions() const;
    static QString instancePartError();
    static QString functionPartError(int page, int line);

    // Opens a tab of SSTab1. Opening "Ausgabe" from another tab makes its text the
    // instance part, a single LF and the function part, and answers true; the texts of
    // the error boxes raised on the way go to `errors`, in order.
    bool openTab(Tab t, QStringList* errors = nullptr);
    Tab currentTab() const { return m_tab; }
    // The text of the editor Ausgabe: the text last generated (empty before the tab
    // was first opened), or what the user made of it there.
    QString ausgabe() const { return m_ausgabe; }
    void setAusgabe(const QString& text) { m_ausgabe = text; }

    // The names "OK" records in the keyword store.
    QString instanceName() const;  // Dia_{person}_{DiaName}, parent C_INFO
    QString conditionName() const; // ..._condition, return type INT
    QString infoName() const;      // ..._info, return type VOID

    // A part never grows beyond this many characters (the largest script the editor
    // opens); beyond it the part fails. Lowered by tests.
    static constexpr qsizetype kMaxPartLength = 64LL * 1024 * 1024;
    void setPartLimit(qsizetype limit) { m_partLimit = limit; }

private:
    QString* textSlot(Control c);
    const QString* textSlot(Control c) const;
    bool* checkSlot(Control c);
    const bool* checkSlot(Control c) const;

    QString m_person, m_instance, m_diaName, m_nr, m_text1, m_info, m_item, m_itemAnzahl, m_variable,
        m_ueberpruefung;
    bool m_permanent = false, m_important = false, m_ifKnow = false, m_ifHas = false, m_ifVariable = false,
         m_ifAndere = false;
    std::array<QString, kPages> m_choice;
    std::array<QString, kPages> m_choiceText; // element 0 unused: page 0 has none
    std::array<QString, kLines> m_dialog;
    std::array<Speaker, kLines> m_so;
    QString m_description;
    Tab m_tab = Tab::Instance;
    QString m_ausgabe;
    qsizetype m_partLimit = kMaxPartLength;
};
