#pragma once
// Key codes as a Windows keyboard with the German layout sends them: the word
// completion's key filter speaks in these numbers (65-90 letters, 48-57 digits,
// 96-111 the numeric pad, 186-192, 219-222 and 226 the punctuation keys, so that the
// key of "-" and "_" is 189, ß 219, Ü 186, Ö 192 and Ä 222). One table maps Qt's keys;
// the shifted and AltGr characters give the code of the key that produces them.
class QKeyEvent;

// The Windows virtual-key code of the key of `e`, 0 when it has none.
int windowsKeyCode(const QKeyEvent* e);
// The same for a Qt key and its modifiers (Qt::KeyboardModifiers as int).
int windowsKeyCode(int qtKey, int modifiers);
