#include "app/vek2.h"

#include "editor/scripteditor.h"

VEK2::VEK2(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("VEK2"));
    setWindowTitle(QStringLiteral("Velmora"));
    m_ausgabe = new ScriptEditor(this);
    m_ausgabe->setObjectName(QStringLiteral("Ausgabe"));
    setCentralWidget(m_ausgabe);

    wireKnowledge();
    wireHighlighting();
    wireGenerators();
    wireTeacher();
    wireTools();
    wireGrammar();
}

VEK2::~VEK2() = default;
