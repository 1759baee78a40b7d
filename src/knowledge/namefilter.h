#pragma once
// The filter of the symbol box: every global name and class member of the index, and
// the ones matching what was typed, best first: names that start with it, then names
// that contain it, then names that hold its letters in order ("bgii" finds
// B_GiveInvItems). Letter case does not count.
#include "knowledge/symbolindex.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace Symbols {

class NameFilter {
public:
    struct Entry {
        QString name;
        QByteArray folded; // Windows-1252, upper-cased
        QString path;      // the declaring file
        quint32 offset = 0; // of the name in it
        int line = 0;       // from 0
        Kind kind = Kind::Function;
        QString owner; // a member's class
    };

    // The global declarations and class members of an index, in file order.
    static std::vector<Entry> entriesOf(const SymbolIndex& index);

    void setEntries(std::vector<Entry> entries);
    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry& entry(int i) const { return m_entries[size_t(i)]; }

    // The numbers of the matching entries, best first (all of them, alphabetically,
    // for an empty query). A query that extends the one before only looks at the
    // entries that matched it.
    const std::vector<int>& filter(const QString& query);

private:
    std::vector<Entry> m_entries;
    std::vector<int> m_alphabetical;
    std::vector<int> m_rank; // per entry: its place in alphabetical order
    QByteArray m_lastQuery;
    bool m_haveLast = false;
    std::vector<int> m_lastMatches; // unordered candidates of the last query
    std::vector<int> m_result;
};

} // namespace Symbols
