#include "MainWindow.h"

#include "platform/Dialogs.h"
#include "platform/FolderWalk.h"
#include "platform/Reveal.h"
#include "platform/StandardFolders.h"
#include "platform/Workbook.h"
#include "plugins/Inventory.h"
#include "preferences/Locations.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace Corvane;

namespace {

// One plug-in format: its folders in walking order, the ending of its bundles' names, its label,
// and the rows of the format menu that walk it.
struct PluginKind {
    std::array<QString (*)(), 2> folders;
    const char *extension;
    const char *typeLabel;
    std::array<int, 3> menuRows;
};

// In the order the scan walks them; within a kind the machine-wide folder comes first. The menu
// rows are "AAX", "AU", "VST", "VST3", "All except AAX" and "All".
const PluginKind kPluginKinds[] = {
    {{&GetAAXPluginsFolder, nullptr}, ".aaxplugin", "AAX", {0, 5, -1}},
    {{&GetAUGlobalPluginsFolder, &GetAUUserPluginsFolder}, ".component", "AU", {1, 4, 5}},
    {{&GetVSTGlobalPluginsFolder, &GetVSTUserPluginsFolder}, ".vst", "VST", {2, 4, 5}},
    {{&GetVST3GlobalPluginsFolder, &GetVST3UserPluginsFolder}, ".vst3", "VST3", {3, 4, 5}},
};

// The workbook's columns: heading, width, and the list column each one shows.
struct SheetColumn {
    const char *heading;
    double width;
    int listColumn;
};
const SheetColumn kSheetColumns[] = {
    {"Filename", 80, kPluginColumnPath},
    {"Plugin", 25, kPluginColumnName},
    {"Version", 25, kPluginColumnVersion},
    {"Type", 10, kPluginColumnType},
    {"Architecture", 10, kPluginColumnArchitecture},
    {"Manufacturer", 20, kPluginColumnManufacturer},
    {"Modification Date", 15, kPluginColumnModDate},
};

// The whole seconds of a modification time as the table writes them; a text with a fraction or an
// exponent counts by its whole part, anything else as 0.
qint64 WholeSeconds(const QString &text) {
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return 0;
    if (seconds >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (seconds <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(seconds));
}

// A host name of plain labels: lower-case letters, digits and hyphens, none of them empty.
bool IsPlainHostName(const QString &host) {
    if (host.isEmpty())
        return false;
    for (const QStringView label : QStringView(host).split(QLatin1Char('.'))) {
        if (label.isEmpty())
            return false;
        for (const QChar c : label) {
            if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'))
                return false;
        }
    }
    return true;
}

// Where the save dialog opens: the folder of the last workbook saved, else the Documents folder,
// else the home folder; never the folder the program was started from.
QString SaveDialogFolder(const QString &lastWorkbookFolder) {
    if (!lastWorkbookFolder.isEmpty() && QFileInfo(lastWorkbookFolder).isDir())
        return lastWorkbookFolder;
    if (const std::optional<FolderItem> documents = SpecialFolder::Documents();
        documents && documents->IsFolder())
        return documents->NativePath();
    return QDir::homePath();
}

} // namespace

void MainWindow::ConnectPluginsPage() {
    ListBox *list = ListBoxPlugins();
    list->SetRowComparison([this, list](int row1, int row2, int column, int &result) {
        return ListBoxPlugins_RowComparison(list, row1, row2, column, result);
    });
    connect(list, &ListBox::SelectionChanged, this, [this, list] {
        RunGuarded("Select a plug-in", [this, list] { ListBoxPlugins_SelectionChanged(list); });
    });
    connect(list, &ListBox::DoublePressed, this, [this, list](QPoint position) {
        RunGuarded("Open the plug-in",
                   [this, list, position] { ListBoxPlugins_DoublePressed(list, position); });
    });
    connect(list, &ListBox::HeadingPressed, this, [this, list](int column) {
        RunGuarded("Sort by " + list->HeadingAt(column), [list, column, this] {
            list->PressHeading(column);
            ListBoxPlugins_SelectionChanged(list);
        });
    });
    SearchField *field = SearchPlugins();
    connect(field, &SearchField::Pressed, this,
            [this, field] { RunGuarded("Search", [this, field] { SearchPlugins_Pressed(field); }); });
}

// The scan.

void MainWindow::ButtonScanAAXPlugins_Pressed(QPushButton *) {
    // Setting the text raises no Pressed: emptying the field does not search.
    SearchPlugins()->setText(QString());
    ScanPlugins();
}

void MainWindow::ScanPlugins() {
    const int menuRow = PopupMenuSearchType()->currentIndex();
    ButtonRevealPlugin()->setEnabled(false);
    ButtonShowWebsitePlugin()->setEnabled(false);
    ResetPluginList();
    PluginList.clear();
    try {
        // The walk waits for its reading threads without handling events, so nothing else (a
        // second scan, a search) can start while it runs.
        for (const PluginKind &kind : kPluginKinds) {
            if (std::find(kind.menuRows.begin(), kind.menuRows.end(), menuRow) == kind.menuRows.end())
                continue;
            for (QString (*getter)() : kind.folders) {
                if (getter == nullptr)
                    continue;
                const FolderItem folder = ResolveLinks(FolderItem(getter()));
                EnumeratePlugins(folder, PluginList, QString::fromLatin1(kind.extension),
                                 QString::fromLatin1(kind.typeLabel));
            }
        }
    } catch (...) {
        // A scan that fails shows nothing half done: no rows, no count and no button that acts on
        // rows, as before the first scan; the error is reported by the handler's guard.
        PluginList.clear();
        ResetPluginList();
        ListBoxPlugins()->SetHeadingIndex(-1);
        plugincountlabel()->setText(QString());
        ButtonSaveExcelList()->setEnabled(false);
        ListBoxPlugins_SelectionChanged(ListBoxPlugins());
        throw;
    }
    FillPluginList(PluginList);
}

void MainWindow::ResetPluginList() {
    ListBox *list = ListBoxPlugins();
    list->RemoveAllRows();
    list->SetSortingColumn(kPluginColumnName);
    list->SetHeadingIndex(kPluginColumnName);
}

void MainWindow::FillPluginList(const PluginTable &table) {
    ListBox *list = ListBoxPlugins();
    list->AddRows(table);
    list->Sort();
    list->SetHeadingIndex(-1);
    plugincountlabel()->setText(QString::number(table.size()) + kLabelPluginCount());
    ButtonSaveExcelList()->setEnabled(list->RowCount() > 0);
    // Emptying the list drops its selection without telling: set both row buttons by it.
    ListBoxPlugins_SelectionChanged(list);
}

// The search.

void MainWindow::SearchPlugins_Pressed(SearchField *) {
    PluginTable found;
    found.reserve(PluginList.size());
    const QString text = SearchPlugins()->text();
    ResetPluginList();
    for (const PluginRow &row : PluginList) {
        if (row[kPluginColumnName].contains(text, Qt::CaseInsensitive) ||
            row[kPluginColumnManufacturer].contains(text, Qt::CaseInsensitive) ||
            row[kPluginColumnVersion].contains(text, Qt::CaseInsensitive))
            found.push_back(row);
    }
    FillPluginList(found);
}

// The list: selection, sort and double press.

void MainWindow::ListBoxPlugins_SelectionChanged(ListBox *list) {
    ButtonRevealPlugin()->setEnabled(list->SelectedRowIndex() >= 0);
    ButtonShowWebsitePlugin()->setEnabled(list->SelectedRowIndex() >= 0);
}

bool MainWindow::ListBoxPlugins_RowComparison(ListBox *list, int row1, int row2, int column, int &result) {
    // "Mod Date" goes by the time in seconds, not by the date's text.
    if (column != kPluginColumnModDate)
        return false;
    const qint64 a = WholeSeconds(list->CellTextAt(row1, kPluginColumnModSeconds));
    const qint64 b = WholeSeconds(list->CellTextAt(row2, kPluginColumnModSeconds));
    result = (a > b) - (a < b);
    return true;
}

void MainWindow::ListBoxPlugins_DoublePressed(ListBox *list, QPoint position) {
    if (list->ColumnFromX(position.x()) == kPluginColumnManufacturer)
        DoubleClickPluginWebsite();
    else
        DoubleClickPluginFile();
}

// Reveal and web site.

void MainWindow::ButtonRevealPlugin_Pressed(QPushButton *) {
    DoubleClickPluginFile();
}

void MainWindow::ButtonShowWebsitePlugin_Pressed(QPushButton *) {
    DoubleClickPluginWebsite();
}

void MainWindow::DoubleClickPluginFile() {
    ListBox *list = ListBoxPlugins();
    const int row = list->SelectedRowIndex();
    if (row < 0)
        return;
    const QString path = list->CellTextAt(row, kPluginColumnPath);
    if (!Reveal::ShowItem(FolderItem(path)))
        throw std::runtime_error("No file manager could show \"" + path.toStdString() + "\".");
}

void MainWindow::DoubleClickPluginWebsite() {
    ListBox *list = ListBoxPlugins();
    const int row = list->SelectedRowIndex();
    if (row < 0)
        return;
    // A bundle identifier is a reversed domain: "com.maker.product" gives "maker.com".
    const QString identifier = list->CellTextAt(row, kPluginColumnIdentifier);
    const QString key = identifier.section(QLatin1Char('.'), 1, 1).toLower() + QLatin1Char('.') +
                        identifier.section(QLatin1Char('.'), 0, 0).toLower();
    const QString mapped = WebsiteMap().value(key);
    const QString host = mapped.isEmpty() ? key : mapped;
    // The identifier comes from the bundle: only a plain host name made of it is opened.
    if (mapped.isEmpty() && !IsPlainHostName(host)) {
        if (identifier.isEmpty())
            throw std::runtime_error("The plug-in has no bundle identifier, so its web site is not known.");
        throw std::runtime_error("No web site can be made from the bundle identifier \"" +
                                 identifier.toStdString() + "\".");
    }
    QUrl address;
    address.setScheme(QStringLiteral("http"));
    address.setHost(host);
    if (!QDesktopServices::openUrl(address))
        throw std::runtime_error("The web site " + address.toString().toStdString() +
                                 " could not be opened.");
}

// The workbook.

void MainWindow::ButtonSaveExcelList_Pressed(QPushButton *) {
    const std::optional<QString> file =
        Dialogs::SaveFile(SaveDialogFolder(lastWorkbookFolder_), "pluginlist.xlsx", "*.xlsx", this);
    if (!file)
        return;
    const ListBox *list = ListBoxPlugins();
    Workbook workbook(*file);
    Worksheet sheet = workbook.AddWorksheet();
    for (std::uint16_t column = 0; column < std::size(kSheetColumns); ++column)
        sheet.SetColumnWidth(column, kSheetColumns[column].width);
    sheet.SetCellText(0, 0, QStringLiteral("Corvane 2 plugin-list"));
    for (std::uint32_t column = 0; column < std::size(kSheetColumns); ++column)
        sheet.SetCellText(column, 2, QString::fromLatin1(kSheetColumns[column].heading));
    const int rows = list->RowCount();
    for (int row = 0; row < rows; ++row) {
        for (std::uint32_t column = 0; column < std::size(kSheetColumns); ++column)
            sheet.SetCellText(column, std::uint32_t(3 + row),
                              list->CellTextAt(row, kSheetColumns[column].listColumn));
    }
    workbook.Close();
    lastWorkbookFolder_ = QFileInfo(*file).absolutePath();
}
