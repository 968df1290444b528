#pragma once

#include <string>

// Tells the player about an error that stops part of the program: a message box with the error icon when a
// display exists, else (or when the box cannot be shown) a line on stderr. Blocks until the box is closed.
void ShowErrorMessageBox(const std::string& title, const std::string& text);
