#include "Workbook.h"

#include "PartialFile.h"
#include "SharedLibrary.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

// libxlsxwriter is loaded at the first workbook, so that a program that exports nothing never
// loads it.

namespace {

// The writer's functions, typed from its own header.
struct Writer {
    decltype(&workbook_new) workbookNew = nullptr;
    decltype(&workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&workbook_close) close = nullptr;
    decltype(&lxw_workbook_free) free = nullptr;
    decltype(&worksheet_set_column) setColumn = nullptr;
    decltype(&worksheet_write_string) writeString = nullptr;
    decltype(&lxw_strerror) errorText = nullptr;
};

// Filled in by LoadWriter; a workbook or sheet exists only once it has been.
Writer writer;

QString SystemError(int number) {
    return QString::fromLocal8Bit(std::strerror(number));
}

[[noreturn]] void Fail(const QString &path, const QString &what) {
    throw WorkbookError(QStringLiteral("The workbook \"%1\" could not be written: %2").arg(path, what));
}

[[noreturn]] void Fail(const QString &path, lxw_error error) {
    Fail(path, QString::fromUtf8(writer.errorText(error)));
}

void LoadWriter(const QString &path) {
    static SharedLibrary library({CORVANE_XLSXWRITER_LIBRARY}, [](SharedLibrary::Resolver &resolve) {
        resolve("workbook_new", writer.workbookNew);
        resolve("workbook_add_worksheet", writer.addWorksheet);
        resolve("workbook_close", writer.close);
        resolve("lxw_workbook_free", writer.free);
        resolve("worksheet_set_column", writer.setColumn);
        resolve("worksheet_write_string", writer.writeString);
        resolve("lxw_strerror", writer.errorText);
    });
    if (!library.Load())
        Fail(path, "the spreadsheet writer could not be loaded: " + library.Error());
}

// Where a workbook saved at `path` is written: a link is followed, through any chain of links, to
// the place it leads to, which need not exist yet; the links themselves stay as they are.
std::filesystem::path WhereLinksLead(const QString &path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path place = fs::absolute(fs::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        Fail(path, SystemError(error.value()));
    // As many links as the system itself follows in one path.
    for (int links = 0; links < 40; ++links) {
        struct stat info {};
        if (::lstat(place.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return place;
        const fs::path target = fs::read_symlink(place, error);
        if (error)
            Fail(path, SystemError(error.value()));
        place = place.parent_path() / target;
    }
    Fail(path, SystemError(ELOOP));
}

// A new empty file beside where the workbook goes, with the permissions a new file of this user
// gets.
std::string CreateTemporaryIn(const std::filesystem::path &folder, const QString &path) {
    std::filesystem::path temporary;
    const int file = PartialFile::Create(folder, 0666, temporary);
    if (file < 0)
        Fail(path, SystemError(errno));
    ::close(file);
    return temporary.native();
}

} // namespace

void Worksheet::SetColumnWidth(std::uint16_t column, double width) {
    if (const lxw_error error = writer.setColumn(sheet_, column, column, width, nullptr))
        Fail(path_, error);
}

void Worksheet::SetCellText(std::uint32_t column, std::uint32_t row, const QString &text) {
    if (column > LXW_COL_MAX - 1 || row > LXW_ROW_MAX - 1)
        Fail(path_, LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    const QByteArray utf8 = text.toUtf8();
    if (const lxw_error error = writer.writeString(sheet_, row, lxw_col_t(column), utf8.constData(), nullptr))
        Fail(path_, error);
}

Workbook::Workbook(const QString &path) : path_(path) {
    LoadWriter(path);
    const std::filesystem::path destination = WhereLinksLead(path);
    destination_ = destination.native();
    temporary_ = CreateTemporaryIn(destination.parent_path(), path);
    book_ = writer.workbookNew(temporary_.c_str());
    if (book_ == nullptr) {
        Discard();
        Fail(path_, LXW_ERROR_MEMORY_MALLOC_FAILED);
    }
}

Workbook::~Workbook() {
    Discard();
}

void Workbook::Discard() {
    if (book_ != nullptr) {
        writer.free(book_);
        book_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

Worksheet Workbook::AddWorksheet() {
    if (book_ == nullptr)
        Fail(path_, QStringLiteral("the workbook is already closed"));
    lxw_worksheet *sheet = writer.addWorksheet(book_, nullptr);
    if (sheet == nullptr)
        Fail(path_, LXW_ERROR_MEMORY_MALLOC_FAILED);
    return Worksheet(sheet, path_);
}

void Workbook::Close() {
    if (book_ == nullptr)
        Fail(path_, QStringLiteral("the workbook is already closed"));
    // The writer frees the workbook whatever happens; the system's reason, when there is one, says
    // more than the writer's own text.
    errno = 0;
    const lxw_error error = writer.close(book_);
    const int systemError = errno;
    book_ = nullptr;
    if (error != LXW_NO_ERROR) {
        QString what = QString::fromUtf8(writer.errorText(error));
        if (systemError != 0)
            what += QStringLiteral(" (") + SystemError(systemError) + QLatin1Char(')');
        Discard();
        Fail(path_, what);
    }
    // A file replaced keeps its permissions, set only now that the writer is done with the file.
    struct stat replaced {};
    if (::stat(destination_.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
        ::chmod(temporary_.c_str(), replaced.st_mode & 0777) != 0) {
        const int modeError = errno;
        Discard();
        Fail(path_, SystemError(modeError));
    }
    if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
        const int renameError = errno;
        Discard();
        Fail(path_, SystemError(renameError));
    }
    temporary_.clear();
}
