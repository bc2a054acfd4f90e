#include "PrivateMounts.h"
#include "ThrowAwayEnvironment.h"
#include "TrashContents.h"
#include "platform/HttpGet.h"
#include "platform/Trash.h"
#include "platform/Workbook.h"
#include "ui/Startup.h"
#include "ui/main/MainWindow.h"

#include <QTest>
#include <arpa/inet.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// GIO, libxlsxwriter and Qt Network (with the network module) are loaded only when the Trash,
// the workbook export and the version check first need them. This executable is linked as the
// program is, so what it has mapped after start is what the program has.

namespace fs = std::filesystem;

namespace {

const char *const kLoadedOnUse[] = {"/libgio-2.0.so", "/libxlsxwriter.so", "/libQt6Network.so",
                                    "/corvane-network.so"};

// Which of the libraries loaded on use this process has mapped, as one text.
std::string Mapped() {
    QStringList mapped;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        for (const char *library : kLoadedOnUse) {
            if (line.find(library) != std::string::npos && !mapped.contains(library))
                mapped << library;
        }
    }
    mapped.sort();
    return mapped.join(", ").toStdString();
}

QString Q(const fs::path &path) {
    return QString::fromStdString(path.string());
}

// Answers one GET on the loopback with 200 and `body`, from a thread of its own. Plain sockets:
// the test must not load a network library of its own.
class OneAnswerServer {
  public:
    explicit OneAnswerServer(const std::string &body) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, body] { Answer(body); });
    }
    ~OneAnswerServer() {
        if (thread_.joinable())
            thread_.join();
        if (listener_ >= 0)
            ::close(listener_);
    }
    int Port() const { return port_; }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;

    // Bounded waits: a request that never comes ends the thread after a few seconds.
    static bool Readable(int socket) {
        pollfd wait{.fd = socket, .events = POLLIN, .revents = 0};
        return ::poll(&wait, 1, 5000) == 1;
    }

    void Answer(const std::string &body) {
        if (!Readable(listener_))
            return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && Readable(connection)) {
            const ssize_t got = ::read(connection, buffer, sizeof buffer);
            if (got <= 0)
                break;
            request.append(buffer, std::size_t(got));
        }
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
        for (std::size_t sent = 0; sent < answer.size();) {
            const ssize_t put = ::write(connection, answer.data() + sent, answer.size() - sent);
            if (put <= 0)
                break;
            sent += std::size_t(put);
        }
        ::close(connection);
    }
};

// Each service is used once, as the program uses it. Each use returns what a user would find
// wrong, or "" when it did its job.

std::string MoveToTrash(const ThrowAwayEnvironment &environment) {
    const fs::path item = environment.Home() / "Cache.txt";
    WriteFile(item, "cache");
    try {
        if (!Trash::MoveToTrash(FolderItem(item)))
            return "the item was not found";
    } catch (const IOException &failure) {
        return failure.Message().toStdString();
    }
    if (fs::exists(item) || TrashedPaths(environment) != QStringList{Q(item)})
        return "the item is not in the Trash";
    return {};
}

std::string WriteWorkbook(const ThrowAwayEnvironment &environment) {
    const fs::path file = environment.Top() / "exports" / "list.xlsx";
    fs::create_directories(file.parent_path());
    try {
        Workbook book(Q(file));
        book.AddWorksheet().SetCellText(0, 0, "AAX");
        book.Close();
    } catch (const WorkbookError &failure) {
        return failure.what();
    }
    if (!ReadFile(file).startsWith("PK\x03\x04"))
        return "no workbook was written";
    return {};
}

std::string GetVersion(const ThrowAwayEnvironment &) {
    OneAnswerServer server("version=2.5.35");
    if (server.Port() == 0)
        return "no loopback server";
    const HttpResponse response =
        HttpGet(QUrl(QStringLiteral("http://127.0.0.1:%1/version.txt").arg(server.Port())), 5000, 4096);
    if (!response.Answered())
        return response.error.toStdString();
    if (response.status != 200 || response.body != "version=2.5.35")
        return "the answer was " + std::to_string(response.status) + " " + response.body.toStdString();
    return {};
}

// The same uses with the library unloadable: the failure must be told as each service tells
// its failures, and nothing done.

std::string Expect(const QString &told, const QString &expectedStart, const QString &mention) {
    if (!told.startsWith(expectedStart) || !told.contains(mention))
        return "told \"" + told.toStdString() + "\"";
    return {};
}

std::string MoveToTrashWithoutGio(const ThrowAwayEnvironment &environment) {
    const fs::path item = environment.Home() / "Cache.txt";
    WriteFile(item, "cache");
    try {
        Trash::MoveToTrash(FolderItem(item));
        return "no failure was told";
    } catch (const IOException &failure) {
        if (failure.ErrorNumber() != -1)
            return "error number " + std::to_string(failure.ErrorNumber());
        if (!fs::exists(item) || fs::exists(HomeTrash(environment)))
            return "the item or the Trash was touched";
        return Expect(failure.Message(),
                      "Could not move \"" + Q(item) +
                          "\" to the Trash: the Trash service could not be loaded: ",
                      QStringLiteral("libgio-2.0.so"));
    }
}

std::string WriteWorkbookWithoutWriter(const ThrowAwayEnvironment &environment) {
    const fs::path folder = environment.Top() / "exports";
    const fs::path file = folder / "list.xlsx";
    fs::create_directories(folder);
    try {
        Workbook book(Q(file));
        return "no failure was told";
    } catch (const WorkbookError &failure) {
        if (!NamesIn(folder).isEmpty())
            return "files were left: " + NamesIn(folder).join(", ").toStdString();
        return Expect(QString::fromStdString(failure.what()),
                      "The workbook \"" + Q(file) +
                          "\" could not be written: the spreadsheet writer could not be loaded: ",
                      QStringLiteral("libxlsxwriter.so"));
    }
}

std::string GetVersionWithoutModule(const ThrowAwayEnvironment &) {
    // Nothing listens there: a request that went out anyway is told as refused.
    const HttpResponse response = HttpGet(QUrl(QStringLiteral("http://127.0.0.1:9/version.txt")), 5000, 4096);
    return Expect(response.error, QStringLiteral("The network support could not be loaded: "),
                  QStringLiteral(CORVANE_NETWORK_MODULE));
}

struct LoadedOnUse {
    const char *service;
    const char *library;    // as it appears in the process's maps
    const char *loadedFile; // made unreadable to provoke the failure to load
    std::string (*use)(const ThrowAwayEnvironment &);
    std::string (*useWithoutLibrary)(const ThrowAwayEnvironment &);
};

const LoadedOnUse kServices[] = {
    {.service = "Trash",
     .library = "/libgio-2.0.so",
     .loadedFile = CORVANE_GIO_LIBRARY_FILE,
     .use = MoveToTrash,
     .useWithoutLibrary = MoveToTrashWithoutGio},
    {.service = "Workbook",
     .library = "/libxlsxwriter.so",
     .loadedFile = CORVANE_XLSXWRITER_LIBRARY_FILE,
     .use = WriteWorkbook,
     .useWithoutLibrary = WriteWorkbookWithoutWriter},
    {.service = "HttpGet",
     .library = "/libQt6Network.so",
     .loadedFile = CORVANE_NETWORK_MODULE,
     .use = GetVersion,
     .useWithoutLibrary = GetVersionWithoutModule},
};

void PrintTo(const LoadedOnUse &service, std::ostream *out) {
    *out << service.service;
}

class LoadedOnUseTest : public ::testing::TestWithParam<LoadedOnUse> {
  protected:
    ThrowAwayEnvironment environment;
};

} // namespace

TEST(LazyLibrariesTest, TheStartedProgramHasNoneOfThemMapped) {
    ThrowAwayEnvironment environment;
    StartProgram();
    MainWindow *window = MainWindow::openInstance();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Whatever the first turns of the event loop bring in counts too.
    QTest::qWait(200);
    EXPECT_EQ(Mapped(), "");
}

TEST_P(LoadedOnUseTest, TheFirstUseLoadsTheLibraryAndWorks) {
    ASSERT_EQ(Mapped().find(GetParam().library), std::string::npos);
    EXPECT_EQ(GetParam().use(environment), "");
    EXPECT_NE(Mapped().find(GetParam().library), std::string::npos) << Mapped();
}

TEST_P(LoadedOnUseTest, WithoutItsLibraryItTellsWhyAndDoesNothing) {
    if (!Mapped().empty())
        GTEST_SKIP() << "an earlier test in this process loaded " << Mapped();
    std::string why;
    const auto report = RunWithFileEmptied(
        GetParam().loadedFile, [&] { return GetParam().useWithoutLibrary(environment); }, why);
    if (!report)
        GTEST_SKIP() << "no mount namespace of our own: " << why;
    EXPECT_EQ(*report, "");
}

INSTANTIATE_TEST_SUITE_P(Services, LoadedOnUseTest, ::testing::ValuesIn(kServices),
                         [](const auto &info) { return std::string(info.param.service); });
