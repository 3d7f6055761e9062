/*
 * Returns the executable's folder, and builds paths inside it by appending a suffix that brings
 * its own leading slash.
 */
#include "services/program_folder.h"

#include <QCoreApplication>

namespace quorvane::services {

QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

QString inProgramFolder(const QString& suffix) {
    return programFolder() + suffix;
}

}  // namespace quorvane::services
