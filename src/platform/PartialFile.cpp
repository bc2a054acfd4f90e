#include "PartialFile.h"

#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <string>

namespace fs = std::filesystem;

// Creates files under random hidden names: CandidateIn draws a name, and Create opens it
// exclusively, drawing again whenever the name is taken.
fs::path PartialFile::CandidateIn(const fs::path &folder) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".corvane-partial-";
    for (int letter = 0; letter < 6; ++letter)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return folder / name;
}

int PartialFile::Create(const fs::path &folder, mode_t mode, fs::path &path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = CandidateIn(folder);
        // O_EXCL makes the open fail with EEXIST instead of reusing an existing item.
        const int file = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file >= 0) {
            path = candidate;
            return file;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}
