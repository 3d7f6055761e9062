#include "app/results_file.h"

#include <QFile>
#include <stdexcept>

namespace quorvane::app {

ResultsFile::ResultsFile(const std::string& path)
    : path_(path), file_(QFile::decodeName(path.c_str())) {
    // A writable file in a folder where no new file can be created is still saved, in place.
    file_.setDirectWriteFallback(true);
}

void ResultsFile::open() {
    if (!file_.open(QIODevice::WriteOnly)) {
        fail("cannot be created");
    }
}

void ResultsFile::write(std::string_view bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (file_.write(bytes.data(), size) != size) {
        file_.cancelWriting();
        fail("could not be written");
    }
}

void ResultsFile::commit() {
    if (!file_.commit()) {
        fail("could not be written");
    }
}

void ResultsFile::fail(const char* what) {
    throw std::runtime_error("The file " + path_ + " " + what + ": " +
                             file_.errorString().toStdString());
}

}  // namespace quorvane::app
