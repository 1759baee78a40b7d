#pragma once
// The names of a symbol index, each kept once in its upper-cased form and numbered:
// two spellings that differ only in letter case (as Daedalus sees them) get the same
// number. The first numbers belong to the language's keywords, so that a keyword test
// is one comparison.
#include <QtGlobal>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Symbols {

class NameTable {
public:
    static constexpr quint32 kNone = 0xFFFFFFFFu;

    // The keywords, numbered in this order.
    enum Keyword : quint32 {
        KwVar,
        KwConst,
        KwFunc,
        KwClass,
        KwPrototype,
        KwInstance,
        KwIf,
        KwElse,
        KwReturn,
        KwInt,
        KwFloat,
        KwString,
        KwVoid,
        KeywordCount
    };

    NameTable();

    // The number of a name (Windows-1252 bytes, any case); new names are added.
    quint32 intern(std::string_view name);
    // The number of a known name, kNone when it has none.
    quint32 find(std::string_view name) const;
    // The upper-cased bytes of a number.
    std::string_view folded(quint32 atom) const;
    quint32 size() const { return quint32(m_offsets.size()); }

    // Passes over one file each: firstInPass is true once per name and pass.
    void beginPass() { ++m_pass; }
    bool firstInPass(quint32 atom)
    {
        if (m_stamps.size() <= atom)
            m_stamps.resize(std::max<size_t>(atom + 1, m_stamps.size() * 2), 0);
        if (m_stamps[atom] == m_pass)
            return false;
        m_stamps[atom] = m_pass;
        return true;
    }

    static bool isKeyword(quint32 atom) { return atom < KeywordCount; }
    // int, float, string, void, func and instance: the types that name no class.
    static bool isBuiltinType(quint32 atom)
    {
        return atom == KwInt || atom == KwFloat || atom == KwString || atom == KwVoid || atom == KwFunc
            || atom == KwInstance;
    }

private:
    quint32 lookup(std::string_view name, quint32 hash) const;
    void grow();

    std::string m_chars;           // every name, upper-cased, one after the other
    std::vector<quint32> m_offsets; // per number: where its bytes start
    std::vector<quint32> m_lengths;
    std::vector<quint32> m_hashes;
    std::vector<quint32> m_slots; // open addressing: number + 1, 0 for a free slot
    std::vector<quint32> m_stamps; // per number: the pass that saw it last
    quint32 m_pass = 0;
};

} // namespace Symbols
