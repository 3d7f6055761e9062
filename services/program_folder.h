#pragma once
// The folder that holds the executable, where the program's optional files are found.

#include <QString>

namespace quorvane::services {

QString programFolder();

// The program folder followed by a suffix such as "/Splash" or "/HAND-M.CUR".
QString inProgramFolder(const QString& suffix);

}  // namespace quorvane::services
