#include "host/picture/engine_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <mutex>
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

}  // namespace

std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : self.parent_path();
}

RecognitionEngine loadRecognitionEngine(const RecognitionSettings& settings,
                                        const std::string& dataFolder,
                                        const std::filesystem::path& folder) {
    static std::mutex mutex;
    static LoadedModule loaded;
    {
        const std::lock_guard lock(mutex);
        if (loaded.make == nullptr) {
            loaded = openModule(folder);
        }
    }
    const LoadedModule module = loaded;
    return {module.version(), [module, settings, dataFolder] {
                std::array<char, 512> error{};
                Recogniser* made =
                    module.make(&settings, dataFolder.c_str(), error.data(), error.size());
                if (made == nullptr) {
                    throw std::runtime_error(error.data());
                }
                return std::unique_ptr<Recogniser>(made);
            }};
}

}  // namespace quorvane::picture
