#pragma once

// What callers get: ExecBox(box) runs a message or input box until it is
// answered and returns exec()'s result. While the box waits, every other
// window of the program is blocked and drops the keys sent to it, yet the
// window system may still hand one of them the keyboard: a click on the game
// window or the status window behind the box, or a window whose activation
// was asked just before the box came. Such a window passes the keyboard on
// to the box at once, so the user's next key (Return, Esc, text) reaches the
// box instead of being lost.

class QDialog;

namespace ui {

int ExecBox(QDialog& box);

}  // namespace ui
