// velmora-cli generate dialog < schritte.json
//
//   {"steps": [{"field": "person", "value": "Lares"},
//              {"field": "If_know", "value": true},
//              {"field": "SO(1)", "value": "other,self"}]}
//
// Each step sets one control of a freshly loaded "Dialogmanager" form, as typing or
// clicking does: text controls take text as typed, check boxes true or false, the
// speaker lists SO(n) the text of one of their entries. Then the tab "Ausgabe" is
// opened and its text goes to standard output as Windows-1252. An error box of the
// form goes to standard error (exit code 3); bad input gives a message and exit code 1
// with nothing on standard output.
#include "cli/generate_dialog.h"

#include "cli/command.h"
#include "cli/jsoninput.h"
#include "base/textcodec.h"
#include "editors/dialogmodel.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Applies one step; false with a message when it cannot be.
bool applyStep(DialogModel& model, const QJsonValue& step, int number, QString* error)
{
    const QString where = QStringLiteral("Schritt %1: ").arg(number);
    if (!step.isObject()) {
        *error = where + QStringLiteral("Ein Schritt muss ein Objekt {\"field\": ..., \"value\": ...} sein.");
        return false;
    }
    const QJsonObject o = step.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        if (it.key() != QLatin1String("field") && it.key() != QLatin1String("value")) {
            *error = where + QStringLiteral("Unbekanntes Feld \"%1\" (bekannt: field, value).").arg(it.key());
            return false;
        }
    const QJsonValue field = o.value(QLatin1String("field"));
    if (!field.isString()) {
        *error = where
            + (field.isUndefined() ? QStringLiteral("Das Feld \"field\" fehlt.")
                                   : QStringLiteral("Das Feld \"field\" muss der Name eines Steuerelements sein."));
        return false;
    }
    const std::optional<DialogModel::Control> control = DialogModel::findControl(field.toString());
    if (!control) {
        *error = where + QStringLiteral("Unbekanntes Steuerelement \"%1\".").arg(field.toString());
        return false;
    }
    const QString name = DialogModel::controlName(*control);
    const QJsonValue value = o.value(QLatin1String("value"));
    if (value.isUndefined()) {
        *error = where + QStringLiteral("Das Feld \"value\" fehlt.");
        return false;
    }
    switch (DialogModel::kindOf(control->field)) {
    case DialogModel::Kind::Text:
        if (!value.isString()) {
            *error = where + QStringLiteral("\"%1\" ist ein Textfeld; der Wert muss ein Text sein.").arg(name);
            return false;
        }
        model.setText(*control, value.toString());
        return true;
    case DialogModel::Kind::Check:
        if (!value.isBool()) {
            *error = where + QStringLiteral("\"%1\" ist ein Kontrollkästchen; der Wert muss true oder false sein.").arg(name);
            return false;
        }
        model.setChecked(*control, value.toBool());
        return true;
    case DialogModel::Kind::List: {
        const std::optional<DialogModel::Speaker> s =
            value.isString() ? DialogModel::speakerFromText(value.toString()) : std::nullopt;
        if (!s) {
            *error = where
                + QStringLiteral("\"%1\" ist eine Liste; der Wert muss \"%2\" oder \"%3\" sein.")
                      .arg(name, DialogModel::speakerText(DialogModel::Speaker::SelfOther),
                           DialogModel::speakerText(DialogModel::Speaker::OtherSelf));
            return false;
        }
        model.setSpeaker(*control, *s);
        return true;
    }
    }
    return false;
}

} // namespace

int runGenerateDialog()
{
    JsonInput json;
    QString error;
    if (!json.parse(cliReadStdin(), &error) || !json.onlyKnownKeys({QStringLiteral("steps")}, &error)) {
        cliErr(error + u'\n');
        return 1;
    }
    const QJsonValue steps = json.object().value(QLatin1String("steps"));
    if (!steps.isUndefined() && !steps.isArray()) {
        cliErr(QStringLiteral("Das Feld \"steps\" muss eine Liste von Schritten sein.\n"));
        return 1;
    }
    DialogModel model;
    const QJsonArray list = steps.toArray();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!applyStep(model, list.at(i), int(i + 1), &error)) {
            cliErr(error + u'\n');
            return 1;
        }

    // The form opens on the tab "Instance"; opening "Ausgabe" builds the text.
    QStringList boxes;
    model.openTab(DialogModel::Tab::Ausgabe, &boxes);
    const QString text = model.ausgabe();
    qsizetype bad = -1;
    const QByteArray bytes = TextCodec::encode(text, &bad);
    if (bad >= 0) {
        cliErr(QStringLiteral("Das Zeichen \"%1\" gibt es in Windows-1252 nicht; es wurde nichts ausgegeben.\n")
                   .arg(TextCodec::characterAt(text, bad)));
        return 1;
    }
    cliWrite(bytes);
    for (const QString& box : boxes)
        cliErr(box + u'\n');
    return boxes.isEmpty() ? 0 : 3;
}
