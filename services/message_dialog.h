#pragma once
// The program's message box: the text, an OK button or Yes and No, and for the error report the
// warning icon. A long path has no spaces to wrap at, so the text wraps wherever a line is full;
// a text too tall for the screen scrolls inside the box, which always fits the screen. The text
// can be selected and copied as it is; Ctrl+C copies the whole text when none is selected.

#include <QString>
#include <QWidget>

#include "extract/user_interface.h"

namespace quorvane::services {

// Shows the box modally, centred over the parent, and returns the button pressed. Escape and
// closing the box answer No to a question and OK otherwise.
extract::Answer showMessageDialog(QWidget* parent, const QString& title, const QString& text,
                                  extract::MessageStyle style);

}  // namespace quorvane::services
