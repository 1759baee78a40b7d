// The main window's menus, toolbar, client area, layout and the editing aids around
// the editor (comment buttons, Bearbeiten menu, Timer1, line marking).
#include "widgets/sortedlistwidget.h"
#include "app/vek2.h"

#include "base/captionfile.h"
#include "base/programfolder.h"
#include "widgets/captions.h"
#include "widgets/prompts.h"
#include "base/settings.h"
#include "documents/documentmanager.h"
#include "documents/documenttabbar.h"
#include "editor/lexer.h"
#include "editor/scripteditor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// 15 twips to a pixel at 96 dpi.
int px(int twips)
{
    // Rounds to the nearest pixel rather than down: adding 7 before the integer division by 15
    // gives 100 twips → 107/15 = 7 px, 200 → 13, 2700 → 180, 3000 → 200 and 20 → 1.
    return (twips + 7) / 15;
}

// Small drawn icons for the clipboard buttons where the desktop offers no theme.
QIcon drawnIcon(const char* kind)
{
    // The 16×16 size matches the icon size that buildToolbar sets on the toolbar; the transparent
    // fill leaves only the drawn strokes visible.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    // The kind is compared by content. Any kind other than "cut" or "copy" draws the paste
    // clipboard.
    const QByteArray k(kind);
    if (k == "cut") {
        p.drawLine(QPointF(4, 1), QPointF(11, 11));
        p.drawLine(QPointF(12, 1), QPointF(5, 11));
        p.drawEllipse(QPointF(4, 13), 2.2, 2.2);
        p.drawEllipse(QPointF(12, 13), 2.2, 2.2);
    } else if (k == "copy") {
        // The white brush makes the second sheet hide the outline of the first where they overlap.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
    } else {
        // The paste icon is a brown board, with a white clip on top and a white sheet on the
        // board.
        p.setBrush(QColor(200, 160, 100));
        p.drawRect(QRectF(2.5, 2.5, 11, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 1.5, 5, 3));
        p.drawRect(QRectF(5.5, 6.5, 7, 7));
    }
    return QIcon(pm);
}

QString slashLine()
{
    // This is the 111-slash rule that forms the top and bottom border of the "//" and "/-" comment
    // boxes.
    return QString(111, u'/');
}

} // namespace

QAction* VEK2::item(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key, bool enabled)
{
    // A menu reads "&" as the mark of a shortcut key; the captions mean the character
    // ("Suchen & Ersetzen").
    QString shown = caption;
    // For example, "Suchen & Ersetzen" becomes "Suchen && Ersetzen", which the menu shows with a
    // single ampersand and no underlined key.
    shown.replace(u'&', QStringLiteral("&&"));
    auto* a = new QAction(shown, this);
    // The object name is the key that wireShell and the other wiring code pass to action() to find
    // this item again.
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    // Items built with enabled = false stay greyed until other code turns them on; mnuHelp_Open
    // does this for the help links.
    a->setEnabled(enabled);
    menu->addAction(a);
    m_actions.add(a);
    return a;
}

void VEK2::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Each top-level menu gets an object name and is registered in m_actions, so it can be looked
    // up later; wireShell does this with menuNamed for Datei, Bearbeiten and Hilfe.
    auto menu = [&](const QString& name, const QString& title) {
        QMenu* m = bar->addMenu(title);
        m->setObjectName(name);
        m_actions.addMenu(m);
        return m;
    };

    // Datei
    QMenu* data = menu(QStringLiteral("mnuData"), tr("Datei"));
    item(data, QStringLiteral("mnuDataNew"), tr("Neu"));
    item(data, QStringLiteral("mnuDataOpen"), tr("Öffnen"), QKeySequence(Qt::CTRL | Qt::Key_O));
    item(data, QStringLiteral("mnuDataLoadnew"), tr("Datei neu laden"));
    item(data, QStringLiteral("mnuDataSave"), tr("Speichern"), QKeySequence(Qt::CTRL | Qt::Key_S));
    item(data, QStringLiteral("mnuDataSaveAs"), tr("Speichern unter…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    item(data, QStringLiteral("mnuDataSaveAll"), tr("Alle Speichern"));
    item(data, QStringLiteral("mnuDataClose"), tr("Schließen"), QKeySequence(Qt::ALT | Qt::Key_Backspace));
    item(data, QStringLiteral("mnuDataCloseAll"), tr("Alle Schließen"));
    data->addSeparator();
    item(data, QStringLiteral("mnuDataExit"), tr("Beenden"));
    // The hidden separator and the five disabled "(keine Datei)" slots after it are placeholders.
    // mnuData_Open calls recentRefresh each time Datei opens, and slot i is wired to
    // recentClick(i).
    QAction* trenn = data->addSeparator();
    trenn->setObjectName(QStringLiteral("mnuDataTrenn"));
    m_actions.add(trenn);
    trenn->setVisible(false);
    for (int i = 0; i < 5; ++i)
        item(data, QStringLiteral("mnuDataDatei_%1").arg(i), QStringLiteral("(keine Datei)"), {}, false);

    // Bearbeiten
    QMenu* edit = menu(QStringLiteral("mnuEdit"), tr("Bearbeiten"));
    item(edit, QStringLiteral("mnuEditUndo"), tr("Rückgängig"));
    item(edit, QStringLiteral("mnuEditRedo"), tr("Wiederhohlen"));
    edit->addSeparator();
    item(edit, QStringLiteral("mnuEditGotoLine"), tr("Gehe zu Zeile"));
    item(edit, QStringLiteral("mnuEditFind"), tr("Suchen"));
    item(edit, QStringLiteral("mnuEditFildAndPaste"), tr("Suchen & Ersetzen"));
    item(edit, QStringLiteral("mnuEditSearch"), tr("Suchen in Dateien"), QKeySequence(Qt::Key_F11), false);
    edit->addSeparator();
    item(edit, QStringLiteral("mnuEditCut"), tr("Ausschneiden"));
    item(edit, QStringLiteral("mnuEditCopy"), tr("Kopieren"));
    item(edit, QStringLiteral("mnuEditPaste"), tr("Einfügen"));
    edit->addSeparator();
    item(edit, QStringLiteral("PasteDialog"), tr("Einen Dialog erstellen"), {}, false);
    item(edit, QStringLiteral("mnuEditItem"), tr("Ein Item erstellen"), {}, false);
    item(edit, QStringLiteral("mnuEditNpc"), tr("Einen Npc erstellen"), {}, false);
    item(edit, QStringLiteral("mnuToolsINIerstellen"), tr("*.ini Datei erstellen"), {}, false);

    // Projekt
    QMenu* project = menu(QStringLiteral("mnuProject"), tr("Projekt"));
    item(project, QStringLiteral("mnuProjectNew"), tr("Neues Projekt"));
    item(project, QStringLiteral("mnuProjectOpen"), tr("Projekt öffnen"));
    item(project, QStringLiteral("mnuProjectSave"), tr("Projekt speichern"));

    // Tools
    QMenu* tools = menu(QStringLiteral("mnuParser"), tr("Tools"));
    item(tools, QStringLiteral("mnuParserParsen"), tr("Ausgabe parsen"), {}, false);
    item(tools, QStringLiteral("mnuToolKeyWord"), tr("Wordfile neu Laden (für Wortergänzung und Syntaxhighlighting)"), {},
         false);
    tools->addSeparator();
    item(tools, QStringLiteral("mnuParserAIO"), tr("AI_Outputs aufnehmen"), {}, false);
    item(tools, QStringLiteral("mnuToolsSVM"), tr("SVMs aufnehmen"), {}, false);
    tools->addSeparator();
    item(tools, QStringLiteral("mnuToolParser"), tr("Syntax bestimmen durch Src"), {}, false);
    item(tools, QStringLiteral("mnuToolRiesenDScript"), tr("Gothic.d erstellen"), {}, false);
    item(tools, QStringLiteral("mnuSrcErstellen"), tr("Gothic.src erstellen"), {}, false);
    item(tools, QStringLiteral("mnuToolDateiVergleich"), tr("Dateien vergleichen"), {}, false);
    tools->addSeparator();
    // This item is checkable. Its triggered handler in wireShell undoes Qt's own toggle, and
    // mnuSD_Click then sets the final check from the SD button.
    QAction* sd = item(tools, QStringLiteral("mnuSD"), tr("SimpleDialog Leiste"));
    sd->setCheckable(true);
    item(tools, QStringLiteral("mnuToolsClearScripts"), tr("Highlight-hilfe zum Scripte bereinigen"), {}, false);
    QAction* weu = item(tools, QStringLiteral("mnuWortErgUnterdrücken"), tr("Wortergänzung unterdrücken"));
    weu->setCheckable(true);
    QAction* atCaret = item(tools, QStringLiteral("mnuWortErgAmCursor"), tr("Wortergänzung am Cursor"));
    atCaret->setCheckable(true);
    // External programs (shown and wired in app/vek2_externals.cpp).
    QMenu* ext = tools->addMenu(tr("externe Tools"));
    ext->setObjectName(QStringLiteral("mnuExternals"));
    m_actions.addMenu(ext);
    for (int i = 0; i < 4; ++i)
        item(ext, QStringLiteral("mnuExe_%1").arg(i), QStringLiteral("(keine exe)"),
             QKeySequence(Qt::Key(Qt::Key_F5 + i)));
    // The submenu entry is hidden and disabled, and so is the menu itself, so none of the three
    // flags alone can bring it back.
    ext->menuAction()->setVisible(false);
    ext->menuAction()->setEnabled(false);
    ext->setEnabled(false);

    // Makro
    QMenu* macro = menu(QStringLiteral("mnuMacro"), tr("Makro"));
    QAction* rec = item(macro, QStringLiteral("mnuMacroRecord"), tr("Makro aufzeichnen"));
    rec->setCheckable(true);
    QMenu* play = macro->addMenu(tr("Makro Abspielen"));
    play->setObjectName(QStringLiteral("mnuMacroPlay"));
    m_actions.addMenu(play);
    // The slots are numbered 0–9 but labelled and played as macros 1–10; wireShell passes i + 1 to
    // playMacro.
    for (int i = 0; i < 10; ++i)
        item(play, QStringLiteral("mnuMacroPlayNr_%1").arg(i), tr("Makro %1 abspielen").arg(i + 1));

    // Hilfe
    QMenu* help = menu(QStringLiteral("mnuHelp"), tr("Hilfe"));
    for (int i = 0; i < 5; ++i)
        item(help, QStringLiteral("mnuHelpLink_%1").arg(i), QStringLiteral("(kein Link)"),
             QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_F1 + i)), false);
    QAction* compile = item(help, QStringLiteral("mnuHelpCompile"), tr("compile Scripts"),
                            QKeySequence(Qt::CTRL | Qt::Key_F6), false);
    compile->setVisible(false);

    // The pickpocket levels: shown only as a pop-up by the snippet bar.
    m_pickPocket = new QMenu(tr("PickPocket"), this);
    m_pickPocket->setObjectName(QStringLiteral("mnuPickPocket"));
    m_actions.addMenu(m_pickPocket);
    const QStringList levels = {tr("Kinderspiel (20)"),          tr("einfach (40)"),    tr("gewagt (60)"),
                                tr("schwierig (80)"),            tr("verdammt schwierign (100)"),
                                tr("fast unmöglich (120)")};
    for (int i = 0; i < levels.size(); ++i)
        item(m_pickPocket, QStringLiteral("mnuPP_%1").arg(i), levels[i]);
}

void VEK2::buildToolbar()
{
    m_tb = addToolBar(tr("Werkzeugleiste"));
    m_tb->setObjectName(QStringLiteral("TB"));
    m_tb->setMovable(false);
    // 16 px matches both the drawn fallback icons and the usual small theme icons.
    m_tb->setIconSize(QSize(16, 16));
    m_tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    QStyle* st = style();
    struct Button {
        const char* key;
        QString tip;
        QIcon icon;
        const char* menuItem;
    };
    auto themed = [](const char* name, const QIcon& fallback) {
        // fromTheme returns a null icon when the desktop theme has no icon of that name, and the
        // fallback is used then.
        const QIcon i = QIcon::fromTheme(QString::fromLatin1(name));
        return i.isNull() ? fallback : i;
    };
    const Button buttons[] = {
        {"new", tr("Neu"), themed("document-new", st->standardIcon(QStyle::SP_FileIcon)), "mnuDataNew"},
        {"open", tr("Öffnen"), themed("document-open", st->standardIcon(QStyle::SP_DialogOpenButton)), "mnuDataOpen"},
        {"save", tr("Speichern"), themed("document-save", st->standardIcon(QStyle::SP_DialogSaveButton)), "mnuDataSave"},
        {"cut", tr("Ausschneiden"), themed("edit-cut", drawnIcon("cut")), "mnuEditCut"},
        {"copy", tr("Kopieren"), themed("edit-copy", drawnIcon("copy")), "mnuEditCopy"},
        {"paste", tr("Einfügen"), themed("edit-paste", drawnIcon("paste")), "mnuEditPaste"},
        {"Undo", tr("Rückgängig"), themed("edit-undo", st->standardIcon(QStyle::SP_ArrowBack)), "mnuEditUndo"},
        {"Redo", tr("Wiederhohlen"), themed("edit-redo", st->standardIcon(QStyle::SP_ArrowForward)), "mnuEditRedo"},
    };
    // Separators stand at positions 1, 5 and 9, so the buttons are at 2-4, 6-8, 10-11.
    m_tb->addSeparator();
    // n counts the buttons already added. A separator goes in before the fourth button (cut) and
    // before the seventh (Undo).
    int n = 0;
    for (const Button& b : buttons) {
        if (n == 3 || n == 6)
            m_tb->addSeparator();
        ++n;
        QAction* a = m_tb->addAction(b.icon, b.tip);
        a->setObjectName(QStringLiteral("TB_") + QString::fromLatin1(b.key));
        m_actions.add(a);
        // The button's key ("new", "cut", …) is stored as its data, next to the "TB_" object name.
        a->setData(QString::fromLatin1(b.key));
        a->setToolTip(b.tip);
        const QString menuItem = QString::fromLatin1(b.menuItem);
        // The button runs its menu item; the item's state is brought up to date first, so
        // that a button shown enabled always runs its operation.
        connect(a, &QAction::triggered, this, [this, menuItem] {
            refreshPasteState();
            refreshActionStates();
            if (QAction* m = action(menuItem))
                m->trigger();
        });
    }
    m_tb->addSeparator();
    // DL and SD are checkable. layoutMain reads their checked state to decide whether the document
    // list and the snippet bar are shown.
    m_tabOn = new QToolButton(this);
    m_tabOn->setObjectName(QStringLiteral("Tab_On"));
    m_tabOn->setText(QStringLiteral("DL"));
    m_tabOn->setToolTip(tr("Dateiliste"));
    m_tabOn->setCheckable(true);
    m_tb->addWidget(m_tabOn);
    m_tbOn = new QToolButton(this);
    m_tbOn->setObjectName(QStringLiteral("TB_on"));
    m_tbOn->setText(QStringLiteral("SD"));
    m_tbOn->setToolTip(tr("SimpleDialog Leiste"));
    m_tbOn->setCheckable(true);
    m_tb->addWidget(m_tbOn);
    m_tb->addSeparator();
    // The comment buttons are plain push-style tool buttons. Each click inserts text through one
    // of the Kom_*_Click handlers.
    auto kom = [&](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(tip);
        m_tb->addWidget(b);
        return b;
    };
    QToolButton* star = kom("Kom_Star", QStringLiteral("/*"), tr("fügt ein kleines Kommentarfeld ein oder kommentiert die Markierung aus"));
    QToolButton* slash = kom("Kom_Slash", QStringLiteral("//"), tr("ügt ein mittleres Kommentarfeld für Überschriften ein"));
    QToolButton* great = kom("Kom_Great", QStringLiteral("/-"),
                             tr("fügt ein großes Kommentarfeld ein, in dem eine Methode ausführlich beschrieben werden kann"));
    connect(star, &QToolButton::clicked, this, &VEK2::Kom_Star_Click);
    connect(slash, &QToolButton::clicked, this, &VEK2::Kom_Slash_Click);
    connect(great, &QToolButton::clicked, this, &VEK2::Kom_Great_Click);
    connect(m_tabOn, &QToolButton::clicked, this, &VEK2::Tab_On_Click);
    connect(m_tbOn, &QToolButton::clicked, this, &VEK2::TB_on_Click);

    // Every 100 ms the paste state and the action states are refreshed. This keeps the toolbar
    // buttons current even when no menu is open. The timer runs from here for as long as the
    // window exists.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &VEK2::Timer1_Timer);
    m_timer1->start();
}

void VEK2::buildClientArea()
{
    // The client area has no layout manager. Every child is placed by hand in layoutMain, which
    // the event filter installed below calls on each resize.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(m_client);
    m_oD2 = new DocumentTabBar(m_client);
    m_oD2->setObjectName(QStringLiteral("oD2"));
    m_oD2->setExpanding(false);
    m_oD2->setUsesScrollButtons(true);
    m_oD2->setDocumentMode(true);
    m_oD = new QListWidget(m_client);
    m_oD->setObjectName(QStringLiteral("oD"));
    m_oD->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ausgabe = new ScriptEditor(m_client);
    m_ausgabe->setObjectName(QStringLiteral("Ausgabe"));
    // The editor reads its settings under editorSettingsKey(); propertiesChanged writes them back
    // under the same key.
    m_ausgabe->loadSettings(editorSettingsKey());
    m_vorschlagPanel = new QFrame(m_client);
    m_vorschlagPanel->setObjectName(QStringLiteral("Vorschlag_Hintergrund"));
    m_vorschlagPanel->setFrameShape(QFrame::StyledPanel);
    m_vorschlagPanel->setAutoFillBackground(true);
    // The label and the suggestion list are children of the panel, so layoutMain gives their
    // geometry relative to the panel, not to the client area.
    m_label3 = new QLabel(tr("Wortergänzung:"), m_vorschlagPanel);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_vorschlag = new SortedListWidget(m_vorschlagPanel);
    m_vorschlag->setObjectName(QStringLiteral("Vorschlag"));
    m_sdTb = new QWidget(m_client);
    m_sdTb->setObjectName(QStringLiteral("SD_TB"));
    // px(3000) is 200 px, the same width that layoutMain reserves at the right edge for the
    // snippet bar.
    m_sdTb->setFixedWidth(px(3000));
    m_sdTb->hide();
    // The list and the snippet bar start hidden; layoutMain shows them only while their toolbar
    // buttons are checked.
    m_oD->hide();
    // The filter is installed after all the children exist, because the first resize runs
    // layoutMain, which touches every one of them.
    m_client->installEventFilter(this);
}

bool VEK2::eventFilter(QObject* watched, QEvent* event)
{
    // The layout follows any resize of the client area. The base filter still runs, so the event
    // is passed on as usual.
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutMain();
    return QMainWindow::eventFilter(watched, event);
}

void VEK2::layoutMain()
{
    // Worked example: a client area of 900×600 with a 30 px tab strip gives tabW 887, listTop 32,
    // listW 147, listH 558, edLeft 155 and edW 723. The suggestion panel is then 180×93 at (681,
    // 480).
    const int W = m_client->width();
    const int H = m_client->height();
    const int margin = px(100);
    // 1. Tab strip: the window's width less 200 twips.
    int tabW = W - px(200);
    // The strip's height comes from its own size hint. The list and the editor start 2 px below
    // it.
    const int tabH = m_oD2->sizeHint().height();
    // 2. Document list: a sixth of the tab strip.
    const int listTop = tabH + 2;
    const int listW = tabW / 6;
    // The max(0, …) keeps the heights from going negative when the window is very short.
    const int listH = std::max(0, H - listTop - px(150));
    // 3. Editor: the other five sixths.
    int edLeft = margin + listW + px(20);
    // tabW / 6 is truncated before multiplying by 5, so 887 gives 147 × 5 − 12 = 723, not 727.
    int edW = tabW / 6 * 5 - px(175);
    const int edH = listH;
    // 4. Suggestion panel at the editor's lower right corner.
    const int panelW = px(2700);
    // The panel is a sixth of the editor's height, but never less than px(500) = 33 px.
    const int panelH = std::max(edH / 6, px(500));
    const int panelTop = listTop + edH - panelH - px(260);
    // The panel's right edge stays 17 px inside the editor's right edge.
    int panelLeft = edLeft + edW - px(260) - panelW;
    // 5. Snippet bar at the right edge.
    const int sdW = px(3000);
    // With the snippet bar shown, the editor, the panel and the tab strip all lose the same 200
    // px. Their right edges move left together, and the bar takes the full client height.
    if (!m_tbOn->isChecked()) {
        m_sdTb->hide();
    } else {
        m_sdTb->setGeometry(W - sdW, 0, sdW, H);
        m_sdTb->show();
        edW -= sdW;
        panelLeft -= sdW;
        tabW -= sdW;
    }
    // 6. Document list.
    if (!m_tabOn->isChecked()) {
        m_oD->hide();
        // With the list hidden, the editor widens by the list's width and moves left by the same
        // amount, so its right edge stays put. In the example, 155 + 723 = 8 + 870 = 878, and the
        // panel needs no correction.
        edW += listW;
        edLeft -= listW;
    } else {
        m_oD->setGeometry(margin, listTop, listW, listH);
        m_oD->show();
    }
    // The clamped widths keep setGeometry from receiving negative sizes in narrow windows.
    m_oD2->setGeometry(margin, 0, std::max(0, tabW), tabH);
    m_ausgabe->setGeometry(edLeft, listTop, std::max(0, edW), edH);
    m_vorschlagPanel->setGeometry(panelLeft, panelTop, panelW, panelH);
    const int labelH = m_label3->sizeHint().height();
    m_label3->setGeometry(3, 1, panelW - 6, labelH);
    m_vorschlag->setGeometry(0, labelH + 2, panelW, std::max(0, panelH - labelH - 2));
    // The panel overlaps the editor's lower-right corner, so it is raised to stay above the
    // editor.
    m_vorschlagPanel->raise();
}

void VEK2::Tab_On_Click()
{
    // The DL button's own checked state is the input here; a new layout is all that is needed.
    layoutMain();
}

void VEK2::TB_on_Click()
{
    // The menu check is copied from the button, which holds the state. setChecked does not emit
    // triggered, so this does not call back into the menu handler.
    if (QAction* sd = action(QStringLiteral("mnuSD")))
        sd->setChecked(m_tbOn->isChecked());
    layoutMain();
}

void VEK2::mnuSD_Click()
{
    // The button is flipped here, not the menu item, because TB_on_Click copies the button's state
    // back to the menu.
    m_tbOn->setChecked(!m_tbOn->isChecked());
    TB_on_Click();
}

// ---------------------------------------------------------------- wiring

void VEK2::wireShell()
{
    // Names that resolve to no action are skipped silently. fn may be any callable, since connect
    // receives it unchanged.
    auto on = [this](const char* name, auto fn) {
        if (QAction* a = action(QString::fromUtf8(name)))
            connect(a, &QAction::triggered, this, fn);
    };
    // The document manager and editor pointers are copied into the lambdas at wiring time. m_docs
    // and m_ausgabe must therefore be set before wireShell runs.
    DocumentManager* d = m_docs;
    on("mnuDataNew", [d] { d->neu(); });
    on("mnuDataOpen", [d] { d->oeffnen(); });
    on("mnuDataLoadnew", [d] { d->neuLaden(); });
    on("mnuDataSave", [d] { d->speichern(); });
    on("mnuDataSaveAll", [d] { d->alleSpeichern(); });
    on("mnuDataClose", [d] { d->schliessen(); });
    on("mnuDataCloseAll", [d] { d->alleSchliessen(); });
    on("mnuDataExit", [this] { close(); });
    for (int i = 0; i < 5; ++i)
        on(QStringLiteral("mnuDataDatei_%1").arg(i).toUtf8().constData(), [this, i] { recentClick(i); });
    connect(menuNamed(QStringLiteral("mnuData")), &QMenu::aboutToShow, this, &VEK2::mnuData_Open);
    // Each saved document goes to recentAdd, which feeds the five recent-file slots.
    connect(m_docs, &DocumentManager::documentSaved, this, &VEK2::recentAdd);

    ScriptEditor* e = m_ausgabe;
    on("mnuEditUndo", [e] { e->undo(); });
    on("mnuEditRedo", [e] { e->redo(); });
    on("mnuEditGotoLine", [e] { e->gotoLineDialog(); });
    on("mnuEditFind", [e] { e->findDialog(); });
    on("mnuEditFildAndPaste", [e] { e->findReplaceDialog(); });
    on("mnuEditCut", [e] { e->cut(); });
    on("mnuEditCopy", [e] { e->copy(); });
    on("mnuEditPaste", [e] { e->paste(); });
    connect(menuNamed(QStringLiteral("mnuEdit")), &QMenu::aboutToShow, this, &VEK2::mnuEdit_Open);

    on("mnuProjectNew", [this] { mnuProjectNew_Click(); });
    on("mnuProjectOpen", [this] { mnuProjectOpen_Click(); });
    on("mnuProjectSave", [this] { mnuProjectSave_Click(); });

    // Checkable items: the handlers flip the check themselves.
    if (QAction* sd = action(QStringLiteral("mnuSD")))
        connect(sd, &QAction::triggered, this, [this, sd] {
            // Trace from both unchecked: Qt checks sd, the lambda unchecks it, mnuSD_Click checks
            // the SD button, and TB_on_Click copies that back, so both end checked.
            sd->setChecked(!sd->isChecked());
            mnuSD_Click();
        });
    if (QAction* weu = action(QStringLiteral("mnuWortErgUnterdrücken")))
        connect(weu, &QAction::triggered, this, [this, weu] {
            // Qt's toggle is undone, so mnuWortErgUnterdruecken_Click sees the check as it was
            // before the click.
            weu->setChecked(!weu->isChecked());
            mnuWortErgUnterdruecken_Click();
        });

    if (QAction* rec = action(QStringLiteral("mnuMacroRecord")))
        connect(rec, &QAction::triggered, this, [this, rec] {
            m_ausgabe->recordMacro();
            // The check is taken from the editor's recording state rather than from Qt's toggle,
            // so it shows whether recording actually runs.
            rec->setChecked(m_ausgabe->isRecordingMacro());
        });
    for (int i = 0; i < 10; ++i)
        on(QStringLiteral("mnuMacroPlayNr_%1").arg(i).toUtf8().constData(), [e, i] { e->playMacro(i + 1); });

    for (int i = 0; i < 5; ++i)
        on(QStringLiteral("mnuHelpLink_%1").arg(i).toUtf8().constData(), [this, i] { helpLinkClick(i); });
    on("mnuHelpCompile", [this] { compileScripts(); });
    connect(menuNamed(QStringLiteral("mnuHelp")), &QMenu::aboutToShow, this, &VEK2::mnuHelp_Open);

    // Editor commands 1000–1002 arrive here, and changes to the editor's properties go to
    // propertiesChanged.
    connect(m_ausgabe, &ScriptEditor::registeredCommand, this, &VEK2::Ausgabe_RegisteredCommand);
    connect(m_ausgabe, &ScriptEditor::propertiesChanged, this, &VEK2::propertiesChanged);
}

void VEK2::mnuData_Open()
{
    // States are refreshed before the recent list is rebuilt, each time Datei opens.
    refreshActionStates();
    recentRefresh();
}

void VEK2::mnuEdit_Open()
{
    refreshPasteState();
    refreshActionStates();
}

void VEK2::Timer1_Timer()
{
    // These are the same two refreshes as when Bearbeiten opens, repeated every 100 ms.
    refreshPasteState();
    refreshActionStates();
}

// ---------------------------------------------------------------- editing aids

void VEK2::Kom_Star_Click()
{
    const QString sel = m_ausgabe->selText();
    m_ausgabe->setSelText(QStringLiteral("/*\r\n") + sel + QStringLiteral("\r\n*/\r\n"));
}

void VEK2::Kom_Slash_Click()
{
    const QString sel = m_ausgabe->selText();
    // The result is three lines: a slash rule, the selection after "//" and four tabs, and another
    // slash rule, each ending in CRLF.
    m_ausgabe->setSelText(slashLine() + QStringLiteral("\r\n//\t\t\t\t") + sel + QStringLiteral("\r\n") + slashLine()
                          + QStringLiteral("\r\n"));
}

void VEK2::Kom_Great_Click()
{
    const QString sel = m_ausgabe->selText();
    const QString crlf = QStringLiteral("\r\n");
    // The result is nine CRLF lines: a rule, "//", the selection, a 52-hyphen underline, "//",
    // "Beschreibung", "//" and a rule.
    m_ausgabe->setSelText(slashLine() + crlf + QStringLiteral("//") + crlf + QStringLiteral("//\t") + sel + crlf
                          + QStringLiteral("//\t") + QString(52, u'-') + crlf + QStringLiteral("//") + crlf
                          + QStringLiteral("//\tBeschreibung") + crlf + QStringLiteral("//") + crlf + slashLine() + crlf);
}

void VEK2::Ausgabe_RegisteredCommand(int number)
{
    if (number == 1000 || number == 1001) {
        // The old mark is cleared only if its line still exists. This covers a CurrLine below zero
        // and lines deleted since it was marked.
        if (CurrLine >= 0 && CurrLine < m_ausgabe->lineCount())
            m_ausgabe->setLineBackground(CurrLine, -1);
        CurrLine = m_ausgabe->selectionLine();
        m_ausgabe->setLineBackground(CurrLine, 0x00FFFF); // yellow (255,255,0)
    } else if (number == 1002) {
        const int line = m_ausgabe->selectionLine();
        // The XOR toggles only the value-2 flag and leaves the others alone. For example, flags 5
        // become 7, and a second command turns them back to 5.
        m_ausgabe->setLineFlags(line, m_ausgabe->lineFlags(line) ^ 2);
    }
}

void VEK2::propertiesChanged()
{
    // The groups' colours go to the colour table, each group to the entry that colours
    // it (the braces and the classes have fixed colours; the block comments share the
    // entry of the line comments, which is taken), and the definitions are built anew
    // with them. The table is written at exit.
    if (const auto* lex = qobject_cast<const DefinitionLexer*>(m_ausgabe->lexer())) {
        // taken lets the first group that maps to a table entry win; later groups that map to the
        // same entry are skipped. Indexes below zero or past the table are skipped too.
        QList<int> taken;
        for (const TokenGroup& g : lex->definition().groups) {
            const int index = colourTableIndexOfGroup(g.name);
            if (index < 0 || index >= colourTable.size() || taken.contains(index))
                continue;
            taken << index;
            colourTable[index] = g.colour;
        }
        // buildDefinitions is tested as a callable before the call. The definitions are rebuilt
        // only if at least one entry was written, even if the colour is unchanged.
        if (!taken.isEmpty() && buildDefinitions)
            buildDefinitions();
    }
    // The editor's settings are saved whether or not the lexer is a DefinitionLexer.
    m_ausgabe->saveSettings(editorSettingsKey());
}

// ---------------------------------------------------------------- help links

void VEK2::mnuHelp_Open()
{
    QDir dir(ProgramFolder::file(QStringLiteral("Links")));
    QStringList links;
    if (dir.exists()) {
        // The names are sorted case-insensitively, only ".lnk" files are kept, and only the first
        // five fill slots; any more are ignored.
        const QStringList all = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& f : all)
            if (f.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
                links << f;
    }
    for (int i = 0; i < 5; ++i) {
        QAction* a = action(QStringLiteral("mnuHelpLink_%1").arg(i));
        if (!a)
            continue;
        if (i < links.size()) {
            // The last four characters, ".lnk", are dropped: "Handbuch.lnk" is shown as
            // "Handbuch".
            a->setText(links[i].left(links[i].size() - 4));
            a->setEnabled(true);
        } else {
            // Slots with no link go back to the disabled placeholder, so a link removed since the
            // last opening disappears.
            a->setText(QStringLiteral("(kein Link)"));
            a->setEnabled(false);
        }
    }
}

void VEK2::helpLinkClick(int index)
{
    // A disabled slot is a placeholder and does nothing. The path is rebuilt from the caption,
    // which must therefore stay the bare file name that mnuHelp_Open set.
    QAction* a = action(QStringLiteral("mnuHelpLink_%1").arg(index));
    if (!a || !a->isEnabled())
        return;
    const QString file = ProgramFolder::file(QStringLiteral("Links/") + a->text() + QStringLiteral(".lnk"));
    // The file is checked again, because it may have been removed after the menu opened.
    // QDesktopServices then hands it to the desktop to open.
    if (QFileInfo::exists(file))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// ---------------------------------------------------------------- caption file

void VEK2::applyCaptionFile()
{
    // The parsed file is stored in CaptionFile::applied() first, before any of the apply calls,
    // and is then applied to the main window.
    CaptionFile::applied() = CaptionFile::read(ProgramFolder::file(QStringLiteral("Captions.ini")));
    Captions::apply(this);
    // The other windows named in the file: those that exist now at once, those made
    // later when they are shown.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this)
            Captions::apply(w);
    // This covers windows created after this point, once they are shown.
    Captions::applyToNewWindows();
}
