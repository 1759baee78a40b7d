/*
 * Builds two hash tables from Qt key codes to Windows virtual-key codes, once, on first use: one
 * for the main keyboard and one for keys carrying Qt::KeypadModifier. The keypad table is
 * consulted only when that modifier is set. A key missing from it falls back to the main table.
 */
#include "editor/keycodes.h"

#include <QHash>
#include <QKeyEvent>

namespace {

// Two maps are needed because a pad key arrives with the same Qt key as its main-block twin, told
// apart only by the keypad modifier.
struct KeyMap {
    QHash<int, int> main;   // a key of the main block
    QHash<int, int> keypad; // the same Qt key on the numeric pad
};

const KeyMap& table()
{
    // The lambda result initialises a function-local static, so the tables are filled on the first
    // call only.
    static const KeyMap m = [] {
        KeyMap k;
        auto& t = k.main;
        for (int c = Qt::Key_A; c <= Qt::Key_Z; ++c)
            t[c] = 65 + (c - Qt::Key_A);
        for (int c = Qt::Key_0; c <= Qt::Key_9; ++c)
            t[c] = 48 + (c - Qt::Key_0);
        // German layout: the shifted and AltGr characters of the digit row.
        const std::pair<int, int> digitRow[] = {
            {Qt::Key_Exclam, 49},     {Qt::Key_QuoteDbl, 50},    {Qt::Key_twosuperior, 50},
            {Qt::Key_section, 51},    {Qt::Key_threesuperior, 51}, {Qt::Key_Dollar, 52},
            {Qt::Key_Percent, 53},    {Qt::Key_Ampersand, 54},   {Qt::Key_Slash, 55},
            {Qt::Key_BraceLeft, 55},  {Qt::Key_ParenLeft, 56},   {Qt::Key_BracketLeft, 56},
            {Qt::Key_ParenRight, 57}, {Qt::Key_BracketRight, 57}, {Qt::Key_Equal, 48},
            {Qt::Key_BraceRight, 48}, {Qt::Key_At, 81},          {0x20ac, 69}, // €
            {Qt::Key_mu, 77},
        };
        // Each entry gives a character the code of the key that produces it, e.g. Key_At gets 81,
        // the code the letter loop gives Key_Q (65 + 16).
        for (auto [q, v] : digitRow)
            t[q] = v;
        // The punctuation (OEM) keys.
        const std::pair<int, int> oem[] = {
            {Qt::Key_Udiaeresis, 186},   {Qt::Key_Plus, 187},        {Qt::Key_Asterisk, 187},
            {Qt::Key_AsciiTilde, 187},   {Qt::Key_Dead_Tilde, 187},  {Qt::Key_Comma, 188},
            {Qt::Key_Semicolon, 188},    {Qt::Key_Minus, 189},       {Qt::Key_Underscore, 189},
            {Qt::Key_Period, 190},       {Qt::Key_Colon, 190},       {Qt::Key_NumberSign, 191},
            {Qt::Key_Apostrophe, 191},   {Qt::Key_Odiaeresis, 192},  {Qt::Key_ssharp, 219},
            {Qt::Key_Question, 219},     {Qt::Key_Backslash, 219},   {Qt::Key_AsciiCircum, 220},
            {Qt::Key_Dead_Circumflex, 220}, {Qt::Key_degree, 220},   {Qt::Key_acute, 221},
            {Qt::Key_Dead_Acute, 221},   {Qt::Key_QuoteLeft, 221},   {Qt::Key_Dead_Grave, 221},
            {Qt::Key_Adiaeresis, 222},   {Qt::Key_Less, 226},        {Qt::Key_Greater, 226},
            {Qt::Key_Bar, 226},
        };
        for (auto [q, v] : oem)
            t[q] = v;
        const std::pair<int, int> control[] = {
            {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},        {Qt::Key_Backtab, 9},     {Qt::Key_Clear, 12},
            {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},
            {Qt::Key_Alt, 18},      {Qt::Key_AltGr, 18},     {Qt::Key_Pause, 19},      {Qt::Key_CapsLock, 20},
            {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},     {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},
            {Qt::Key_End, 35},      {Qt::Key_Home, 36},      {Qt::Key_Left, 37},       {Qt::Key_Up, 38},
            {Qt::Key_Right, 39},    {Qt::Key_Down, 40},      {Qt::Key_Print, 44},      {Qt::Key_Insert, 45},
            {Qt::Key_Delete, 46},   {Qt::Key_Meta, 91},      {Qt::Key_Menu, 93},       {Qt::Key_NumLock, 144},
            {Qt::Key_ScrollLock, 145},
        };
        // Key_Backtab, which Qt sends for Shift+Tab, gets the same 9 as Key_Tab, and AltGr gets
        // the same 18 as Alt.
        for (auto [q, v] : control)
            t[q] = v;
        // Qt's function keys are contiguous, so Key_F1 gets 112 and Key_F24 gets 112 + 23 = 135.
        for (int f = 0; f < 24; ++f)
            t[Qt::Key_F1 + f] = 112 + f;

        // The keypad table is filled after the main one because its caret keys are copied from the
        // main entries below.
        auto& p = k.keypad;
        for (int c = Qt::Key_0; c <= Qt::Key_9; ++c)
            p[c] = 96 + (c - Qt::Key_0);
        p[Qt::Key_Asterisk] = 106;
        p[Qt::Key_Plus] = 107;
        p[Qt::Key_Minus] = 109;
        p[Qt::Key_Period] = 110;
        p[Qt::Key_Comma] = 110; // the German pad's decimal key
        p[Qt::Key_Slash] = 111;
        p[Qt::Key_Enter] = 13;
        p[Qt::Key_Return] = 13;
        // Without Num Lock the pad keys move the caret.
        for (int q : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                      Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Clear})
            p[q] = t.value(q);
        return k;
    }();
    return m;
}

} // namespace

int windowsKeyCode(int qtKey, int modifiers)
{
    const KeyMap& m = table();
    // A key with the keypad modifier that the keypad table lacks falls through to the main lookup.
    if (modifiers & Qt::KeypadModifier) {
        const auto it = m.keypad.constFind(qtKey);
        if (it != m.keypad.cend())
            return it.value();
    }
    const auto it = m.main.constFind(qtKey);
    if (it != m.main.cend())
        return it.value();
    return 0;
}

int windowsKeyCode(const QKeyEvent* e)
{
    // A null event gives 0 instead of being dereferenced.
    if (!e)
        return 0;
    return windowsKeyCode(e->key(), int(e->modifiers()));
}
