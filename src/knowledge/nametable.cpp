/*
 * Interns names in an open-addressed hash table: each new name gets the next number, and its
 * upper-cased bytes are appended to one shared string. A slot array of power-of-two size maps
 * hashes to numbers. Lookups and inserts probe linearly from hash & mask, comparing the stored
 * hash first and then the folded bytes. The table doubles whenever it becomes more than half full,
 * so every probe ends at a free slot.
 */
#include "knowledge/nametable.h"

#include "knowledge/daedalustokenizer.h"

namespace Symbols {

namespace {

// FNV-1a over the folded bytes, so spellings that differ only in case hash alike.
quint32 foldedHash(std::string_view s)
{
    quint32 h = 2166136261u;
    for (char c : s) {
        h ^= foldByte(static_cast<unsigned char>(c));
        h *= 16777619u;
    }
    return h;
}

// Only the first argument is folded here; the second is already stored folded.
bool foldedEqual(std::string_view name, std::string_view folded)
{
    if (name.size() != folded.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (foldByte(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(folded[i]))
            return false;
    return true;
}

} // namespace

NameTable::NameTable()
{
    // 1024 is a power of two, as the masks require; interning the keywords first gives them
    // numbers 0 to 12 in the enum's order.
    m_slots.assign(1024, 0);
    static const char* const kKeywords[KeywordCount] = {"VAR",    "CONST", "FUNC",  "CLASS", "PROTOTYPE",
                                                        "INSTANCE", "IF",  "ELSE",  "RETURN", "INT",
                                                        "FLOAT",  "STRING", "VOID"};
    for (const char* k : kKeywords)
        intern(k);
}

quint32 NameTable::lookup(std::string_view name, quint32 hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 s = m_slots[i];
        if (s == 0)
            return kNone;
        const quint32 atom = s - 1;
        if (m_hashes[atom] == hash && foldedEqual(name, folded(atom)))
            return atom;
    }
}

quint32 NameTable::find(std::string_view name) const
{
    return lookup(name, foldedHash(name));
}

quint32 NameTable::intern(std::string_view name)
{
    const quint32 hash = foldedHash(name);
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        const quint32 s = m_slots[i];
        if (s == 0)
            break;
        const quint32 atom = s - 1;
        if (m_hashes[atom] == hash && foldedEqual(name, folded(atom)))
            return atom;
    }
    // The new number is the count of names so far, and the free slot i where the probe stopped
    // receives it.
    const quint32 atom = quint32(m_offsets.size());
    m_offsets.push_back(quint32(m_chars.size()));
    m_lengths.push_back(quint32(name.size()));
    m_hashes.push_back(hash);
    for (char c : name)
        m_chars.push_back(static_cast<char>(foldByte(static_cast<unsigned char>(c))));
    m_slots[i] = atom + 1;
    // Example: the 513th name makes 1026 > 1024, so the slots double to 2048.
    if (m_offsets.size() * 2 > m_slots.size())
        grow();
    return atom;
}

void NameTable::grow()
{
    // Rehashing uses only the stored hashes; the numbers are distinct, so no name comparison is
    // needed.
    std::vector<quint32> slots(m_slots.size() * 2, 0);
    const size_t mask = slots.size() - 1;
    for (quint32 atom = 0; atom < m_offsets.size(); ++atom) {
        size_t i = m_hashes[atom] & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = atom + 1;
    }
    m_slots.swap(slots);
}

std::string_view NameTable::folded(quint32 atom) const
{
    // Numbers out of range, kNone among them, yield an empty view.
    if (atom >= m_offsets.size())
        return {};
    return std::string_view(m_chars.data() + m_offsets[atom], m_lengths[atom]);
}

} // namespace Symbols
