#pragma once
// Windows virtual-key codes of Qt key events: the numbers the editor's key events
// carry (65..90 letters, 48..57 digits, 96..105 keypad digits, 112.. F-keys, ...).
class QKeyEvent;

int windowsKeyCode(const QKeyEvent* e);
