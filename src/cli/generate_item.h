#pragma once
// velmora-cli generate item [--derived]: the item editor's text after replaying the
// steps given on standard input (generate_item.cpp).
#include <QStringList>

int runGenerateItem(const QStringList& args);
