#pragma once

#include <QString>

#include <functional>

// A modal message box with the text and an OK button only; its result is not read.
void MsgBox(const QString &prompt);

// Tests put a recorder in place of the real box; an empty function restores it.
void SetMsgBoxHandler(std::function<void(const QString &prompt)> handler);
