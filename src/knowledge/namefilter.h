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
    // for an empty query): those that start with the query, those that contain it,
    // then those that hold its letters in order, the tightest first; alphabetically
    // within each group. A query that extends the one before only looks at the entries
    // that matched it.
    const std::vector<int>& filter(const QString& query);

private:
    std::vector<Entry> m_entries;
    std::vector<int> m_alphabetical;
    QByteArray m_lastQuery;
    bool m_haveLast = false;
    std::vector<char> m_matched; // per entry: matched the last query
    std::vector<int> m_result;
};

} // namespace Symbols
