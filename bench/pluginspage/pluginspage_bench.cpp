// Times the Plug-ins page on the window itself, offscreen:
//  - search: the Return that runs one search over a table of 5,000 plug-ins, refilling the list
//    (with and without the list's repaint that follows), for texts that keep all, many, few and no
//    rows. Target: under 16 ms, one frame.
//  - export: "Save to Excel..." on a list of 2,000 rows, against a bare libxlsxwriter loop that
//    writes the same cells into a workbook of its own. Target: at most 1.2 times the bare loop.
#include "app/Application.h"
#include "platform/Dialogs.h"
#include "ui/main/MainWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace {

// Three warm-up rounds are added to each search case and two to the export, and those are not
// kept.
constexpr int kSearchRows = 5000;
constexpr int kExportRows = 2000;
constexpr int kSearchRounds = 40;
constexpr int kExportRounds = 15;

// Plug-ins as a studio has them: a few dozen makers, product names from a small vocabulary.
Corvane::PluginTable SampleTable(int rows) {
    static const char *makers[] = {"acme",       "northwind",   "quietroom",      "tonwerk",
                                   "zplane",     "ddmf",        "lexicon",        "eastwest",
                                   "wavesaudio", "acondigital", "sourceelements", "thecargocult"};
    static const char *words[] = {"Reverb",  "Delay",   "Comp",      "EQ",   "Limiter", "Chorus",
                                  "Flanger", "Gate",    "Saturator", "Tape", "Room",    "Plate",
                                  "Spring",  "Vocoder", "Pitch",     "Synth"};
    static const char *types[] = {"AAX", "AU", "VST", "VST3"};
    static const char *extensions[] = {".aaxplugin", ".component", ".vst", ".vst3"};
    static const char *architectures[] = {"x64", "Universal", "ARM64", "Intel 32/x64"};
    Corvane::PluginTable table;
    // A fixed seed gives the same table on every run, so timings compare across runs.
    std::uint32_t state = 2024;
    const auto next = [&state] {
        // A linear congruential step; the uint32 wraps modulo 2^32, and the shift drops the low 8
        // bits, whose periods are shortest in such a generator.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < rows; ++i) {
        const QString maker = makers[next() % std::size(makers)];
        // The row index makes every name unique, e.g. row 7 drawing "Delay" gives Delay7, and with
        // it the bundle id and path.
        const QString name = QString(words[next() % std::size(words)]) + QString::number(i);
        // One draw picks both the type and the extension, so kind 3 gives VST3 with .vst3 and the
        // path matches its type.
        const int kind = int(next() % 4);
        // Adds up to 10 × 365 × 86400 = 315,360,000 seconds, which fits the 32-bit draw.
        const qint64 seconds = 1420070400 + qint64(next() % (10u * 365 * 86400));
        // A braced list is evaluated left to right, so the draws fall in a fixed order; the
        // version reads a.b.c with a from 1 to 12, b from 0 to 9, c from 0 to 29.
        table.push_back({name, QString("%1.%2.%3").arg(1 + next() % 12).arg(next() % 10).arg(next() % 30),
                         types[kind], architectures[next() % std::size(architectures)], maker,
                         QDateTime::fromSecsSinceEpoch(seconds).date().toString("d MMM yyyy"),
                         "com." + maker + "." + name,
                         "/Library/Audio/Plug-Ins/" + QString(types[kind]) + "/" + name + extensions[kind],
                         QString::number(seconds)});
    }
    return table;
}

// Needs a non-empty vector; with an even count such as 40 it takes the upper of the two middle
// values, index 20.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void TimeSearches(MainWindow *window) {
    // The table is set directly; the list shows it only after a Return runs the search.
    window->PluginList = SampleTable(kSearchRows);
    SearchField *field = window->SearchPlugins();
    ListBox *list = window->ListBoxPlugins();
    std::printf("Search over %d plug-ins (the Return that runs it; ms):\n", kSearchRows);
    std::printf("  %-10s %6s %9s %9s %14s %14s\n", "text", "rows", "median", "max", "+paint median",
                "+paint max");
    bool withinFrame = true;
    for (const char *text : {"", "e", "reverb", "zzz"}) {
        field->setText(text);
        std::vector<double> search, frame;
        // 43 rounds in all, of which the last 40 are kept.
        for (int round = 0; round < kSearchRounds + 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            // keyClick delivers the press and release to the field before returning; searched is
            // the time up to then.
            QTest::keyClick(field, Qt::Key_Return);
            const double searched = double(timer.nsecsElapsed()) / 1e6;
            // repaint paints at once rather than scheduling it, and the timer keeps running, so
            // painted is search plus paint.
            list->viewport()->repaint();
            const double painted = double(timer.nsecsElapsed()) / 1e6;
            if (round >= 3) { // the first rounds warm the caches
                search.push_back(searched);
                frame.push_back(painted);
            }
        }
        const double worst = *std::max_element(frame.begin(), frame.end());
        // Only the median with repaint decides the target; the maxima are printed for reading.
        withinFrame = withinFrame && Median(frame) < 16.0;
        std::printf("  %-10s %6d %9.2f %9.2f %14.2f %14.2f\n", *text ? text : "(empty)", list->RowCount(),
                    Median(search), *std::max_element(search.begin(), search.end()), Median(frame), worst);
    }
    std::printf("  target: under 16 ms per search with its repaint: %s\n\n", withinFrame ? "met" : "MISSED");
}

// The same cells as the export writes, straight into libxlsxwriter.
double BareWorkbook(const std::vector<std::vector<std::string>> &rows, const std::string &path) {
    QElapsedTimer timer;
    timer.start();
    lxw_workbook *book = workbook_new(path.c_str());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    const double widths[] = {80, 25, 25, 10, 10, 20, 15};
    for (lxw_col_t column = 0; column < 7; ++column)
        worksheet_set_column(sheet, column, column, widths[column], nullptr);
    // Title in row 0, headings in row 2, data from row 3, leaving row 1 empty.
    worksheet_write_string(sheet, 0, 0, "Corvane 2 plugin-list", nullptr);
    const char *headings[] = {"Filename",     "Plugin",       "Version",          "Type",
                              "Architecture", "Manufacturer", "Modification Date"};
    for (lxw_col_t column = 0; column < 7; ++column)
        worksheet_write_string(sheet, 2, column, headings[column], nullptr);
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (lxw_col_t column = 0; column < 7; ++column)
            worksheet_write_string(sheet, lxw_row_t(3 + row), column, rows[row][column].c_str(), nullptr);
    // A failed close is reported, but its time is still returned and counted.
    if (workbook_close(book) != LXW_NO_ERROR)
        std::fprintf(stderr, "the bare workbook failed\n");
    return double(timer.nsecsElapsed()) / 1e6;
}

void TimeExport(MainWindow *window, const QString &folder) {
    window->PluginList = SampleTable(kExportRows);
    // An empty search text and a Return refill the list with all 2,000 rows before the cells are
    // read.
    window->SearchPlugins()->setText("");
    QTest::keyClick(window->SearchPlugins(), Qt::Key_Return);
    ListBox *list = window->ListBoxPlugins();
    // The list's column 7 goes under "Filename" and its columns 0 to 5 follow; column 6 is not
    // written.
    const int sourceColumns[] = {7, 0, 1, 2, 3, 4, 5};
    std::vector<std::vector<std::string>> rows;
    // Cell texts are read once, before any timing, so the bare loop times only the writing.
    for (int row = 0; row < list->RowCount(); ++row) {
        rows.emplace_back();
        for (int column : sourceColumns)
            rows.back().push_back(list->CellTextAt(row, column).toStdString());
    }
    const QString ours = folder + "/pluginlist.xlsx";
    const std::string bare = (folder + "/bare.xlsx").toStdString();
    std::vector<double> exportTimes, bareTimes;
    for (int round = 0; round < kExportRounds + 2; ++round) {
        // A fresh answer is queued before each click; both workbooks are rewritten at the same
        // paths every round.
        Dialogs::QueueSaveAnswer(ours);
        QElapsedTimer timer;
        timer.start();
        window->ButtonSaveExcelList()->click();
        const double exported = double(timer.nsecsElapsed()) / 1e6;
        // The bare loop runs right after each export, so the two alternate round by round.
        const double bareTime = BareWorkbook(rows, bare);
        if (round >= 2) {
            exportTimes.push_back(exported);
            bareTimes.push_back(bareTime);
        }
    }
    // Only the last shown message is printed; the times are still reported.
    if (!Dialogs::ShownMessages().isEmpty())
        std::fprintf(stderr, "the export failed: %s\n", qPrintable(Dialogs::ShownMessages().last()));
    const double ratio = Median(exportTimes) / Median(bareTimes);
    std::printf("Export of %d rows (ms, median of %d):\n", list->RowCount(), kExportRounds);
    std::printf("  Save to Excel...   %8.2f\n", Median(exportTimes));
    std::printf("  bare libxlsxwriter %8.2f\n", Median(bareTimes));
    std::printf("  ratio %.3fx; target at most 1.2x: %s\n", ratio, ratio <= 1.2 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv) {
    // A home of its own: nothing of the machine's settings is read or written.
    QTemporaryDir home;
    // Set before the application is built, so nothing it reads at start-up comes from the user's
    // real home; CORVANE_SYSTEM_ROOT is set to a folder inside it too.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("CORVANE_SYSTEM_ROOT", (home.path() + "/root").toUtf8());
    // A platform chosen by the caller is kept; otherwise offscreen needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    Dialogs::SetHeadless(true);
    MainWindow *window = MainWindow::instance();
    // Triggers the main toolbar's button at index 4, then handles pending events so work posted by
    // the trigger is done before the first timed search.
    window->MainToolbar1()->ButtonAt(4)->trigger();
    QCoreApplication::processEvents();
    TimeSearches(window);
    TimeExport(window, home.path());
    // The window is deleted here, before the application goes out of scope.
    delete window;
    return 0;
}
