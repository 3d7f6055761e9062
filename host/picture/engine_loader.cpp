#include "host/picture/engine_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "host/picture/engine_module_entry.h"

namespace quorvane::picture {
namespace {

struct LoadedModule {
    RecogniserVersionFunction version = nullptr;
    MakeRecogniserFunction make = nullptr;
};

LoadedModule openModule(const std::filesystem::path& folder) {
    const std::string path = (folder / kRecogniserModule).string();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        throw std::runtime_error("The text recogniser " + path +
                                 " cannot be loaded: " + (why != nullptr ? why : "unknown reason") +
                                 ". Install the packages libtesseract5 and liblept5.");
    }
    LoadedModule loaded;
    loaded.version =
        reinterpret_cast<RecogniserVersionFunction>(dlsym(handle, "quorvane_recogniser_version"));
    loaded.make =
        reinterpret_cast<MakeRecogniserFunction>(dlsym(handle, "quorvane_make_recogniser"));
    if (loaded.version == nullptr || loaded.make == nullptr) {
        throw std::runtime_error("The text recogniser " + path + " is not this program's.");
    }
    return loaded;
}

// The size and modification time of the recogniser's library file, or nothing when it is not
// where the program was built to find it.
std::optional<std::string> libraryStamp() {
    struct stat status {};
    if (::stat(QUORVANE_TESSERACT_LIBRARY, &status) != 0) {
        return std::nullopt;
    }
    return std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
}

}  // namespace

std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : self.parent_path();
}

RecognitionEngine loadRecognitionEngine(const RecognitionSettings& settings,
                                        const std::string& dataFolder,
                                        const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kRecogniserModule;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw std::runtime_error("The text recogniser " + path.string() +
                                 " is missing. Install this program's package again.");
    }
    static std::mutex mutex;
    static LoadedModule loaded;
    const auto module = [folder] {
        const std::lock_guard lock(mutex);
        if (loaded.make == nullptr) {
            loaded = openModule(folder);
        }
        return loaded;
    };
    const auto create = [module, settings, dataFolder] {
        std::array<char, 512> message{};
        Recogniser* made =
            module().make(&settings, dataFolder.c_str(), message.data(), message.size());
        if (made == nullptr) {
            throw std::runtime_error(message.data());
        }
        return std::unique_ptr<Recogniser>(made);
    };
    // Loading the module and its libraries costs about 10 ms of CPU and 8 MB, which a run whose
    // pictures are all in the cache need not pay: the version in the keys is then the one the
    // program was built with together with the size and time of the library file it loads, which
    // any update of the library changes. Where that file is not found, the module says.
    if (const auto library = libraryStamp()) {
        return {std::string("tesseract ") + QUORVANE_TESSERACT_VERSION + " " + *library, create};
    }
    return {module().version(), create};
}

}  // namespace quorvane::picture
