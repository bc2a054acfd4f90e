#include "platform/SharedLibrary.h"

#include <QStringList>
#include <dlfcn.h>
#include <filesystem>
#include <utility>

// Libraries are opened with dlopen and never closed: a library that registers types or keeps
// threads (GIO, Qt Network) cannot be unloaded safely, and it costs nothing to keep.

namespace {

QString LoaderError() {
    const char *text = ::dlerror();
    return text != nullptr ? QString::fromLocal8Bit(text) : QStringLiteral("unknown reason");
}

} // namespace

void *SharedLibrary::Resolver::Find(const char *name) {
    ::dlerror();
    void *address = ::dlsym(handle_, name);
    if (address == nullptr) {
        const QString why = LoaderError();
        if (error_.isEmpty())
            error_ = why;
    }
    return address;
}

SharedLibrary::SharedLibrary(std::vector<std::string> files, std::function<void(Resolver &)> resolve)
    : files_(std::move(files)), resolve_(std::move(resolve)) {}

bool SharedLibrary::Load() {
    std::call_once(once_, [this] {
        QStringList failures;
        void *handle = nullptr;
        for (const std::string &file : files_) {
            if (file.empty())
                continue; // an empty name would open the program itself
            handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle != nullptr)
                break;
            failures << LoaderError();
        }
        if (handle == nullptr) {
            error_ = failures.isEmpty() ? QStringLiteral("no library file was named")
                                        : failures.join(QStringLiteral("; "));
            return;
        }
        Resolver resolver(handle, error_);
        resolve_(resolver);
    });
    return error_.isEmpty();
}

std::string SharedLibrary::BesideProgram(const std::string &fileName) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute())
        return {};
    return (program.parent_path() / fileName).string();
}
