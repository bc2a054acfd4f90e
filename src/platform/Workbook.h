#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;

// One sheet of an .xlsx workbook, written through its Workbook.
class Worksheet {
  public:
    // Width of a column in characters of the default font.
    void SetColumnWidth(std::uint16_t column, double width);
    // A text cell holding exactly `text`: never a number, a date or a formula, even when the text
    // looks like one.
    void SetCellText(std::uint32_t column, std::uint32_t row, const QString &text);

  private:
    friend class Workbook;
    Worksheet(lxw_worksheet *sheet, const QString &path) : sheet_(sheet), path_(path) {}
    lxw_worksheet *sheet_;
    QString path_;
};

// An .xlsx workbook bound to a file. Nothing reaches that file until Close has written the whole
// workbook: it is written beside it under a temporary name and then put in its place, so a failure
// leaves whatever stood there before. A file it replaces keeps its permissions; a link is kept and
// the workbook written where it leads. Every failure throws WorkbookError naming the file and what
// went wrong. A workbook that is not closed is dropped with nothing written.
class Workbook {
  public:
    explicit Workbook(const QString &path);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // A new, empty sheet with the writer's default name ("Sheet1" for the first).
    Worksheet AddWorksheet();
    void Close();

  private:
    QString path_;
    std::string destination_; // where the chosen name's links lead
    std::string temporary_;   // the file being written, until it takes the chosen name
    lxw_workbook *book_ = nullptr;
    void Discard();
};

class WorkbookError : public std::runtime_error {
  public:
    explicit WorkbookError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
