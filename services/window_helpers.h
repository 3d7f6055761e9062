#pragma once
// Small helpers of the window and its start-up: centring a window on its screen, telling whether
// a file exists, the optional skin, telling a development run, the occasional home page.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>

#include "extract/contact_addresses.h"
#include "services/desktop.h"

namespace quorvane::services {

// The top-left corner that centres a window of outer size `window` on a screen of size `screen`
// (half units kept: an odd difference gives a half; a window larger than the screen gets a
// negative corner).
QPointF centredPosition(QSizeF screen, QSizeF window);

// CenterWindow: places the window (its frame included) at the centre of its screen.
void CenterWindow(QWidget& window);

// FileExists: whether the path's modification time can be read (a folder counts). Never fails.
bool FileExists(const QString& path);

// ApplySkin: with the skin file (program folder + "/x/o.cjs") present, the window's background
// becomes the button-face colour, then the file's style sheet is loaded and set on the window.
void ApplySkin(QWidget& mainWindow, const QString& programFolder);

// IsDevelopmentRun: a debug build is a development run.
bool IsDevelopmentRun();

// A number from 1 to 100; the default draws it from a generator seeded with the time of day.
using HomePageDraw = std::function<int()>;
int drawOneToHundred();

// MaybeOpenHomePage: on a draw of 7 (one start in a hundred) opens the home page, unless there
// is none (the configured one by default).
void MaybeOpenHomePage(Desktop& desktop, const HomePageDraw& draw = drawOneToHundred,
                       std::string_view homePage = extract::kHomePageAddress);

}  // namespace quorvane::services
