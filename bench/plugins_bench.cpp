// Times the plug-in scan of 2,000 bundles in the seven plug-in folders against two bare walks of
// the same folders on one thread: one that only reads each bundle's Info.plist, and one that also
// reads each XML list whole with QXmlStreamReader (every token, nothing kept), as a whole-document
// parser would. The scan reads bundles on a few threads; its processor time is printed beside its
// wall time. Prints the times and the ratios; exits non-zero when a row is missing or the scan
// takes 500 ms or more.
#include "PluginBundleBuilder.h"
#include "plugins/Inventory.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
namespace pbb = PluginBundleBuilder;

namespace {

constexpr int kBundles = 2000;
constexpr int kRounds = 9;

std::size_t ScanAll(const std::vector<pbb::PluginFolder> &folders) {
    Corvane::PluginTable table;
    for (const auto &folder : folders)
        Corvane::EnumeratePlugins(FolderItem(folder.path), table, QString::fromStdString(folder.extension),
                                  "X");
    return table.size();
}

std::size_t BareWalk(const std::vector<pbb::PluginFolder> &folders, bool parse) {
    std::size_t read = 0;
    for (const auto &folder : folders) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder.path, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_directory() || it->path().extension() != folder.extension)
                continue;
            it.disable_recursion_pending();
            std::ifstream in(it->path() / "Contents" / "Info.plist", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.empty())
                continue;
            if (parse && !bytes.starts_with("bplist")) {
                QXmlStreamReader reader(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
                while (!reader.atEnd())
                    reader.readNext();
                if (reader.hasError())
                    continue;
            }
            ++read;
        }
    }
    return read;
}

double ProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The best wall time of the rounds, and the processor time of that round (all threads).
template <typename F> std::pair<double, double> BestSeconds(F &&run, std::size_t &result) {
    std::pair<double, double> best = {1e9, 0};
    for (int round = 0; round < kRounds; ++round) {
        const double processor = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        result = run();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (wall < best.first)
            best = {wall, ProcessorSeconds() - processor};
    }
    return best;
}

} // namespace

int main() {
    QTemporaryDir top;
    if (!top.isValid())
        return 1;
    const fs::path root = top.path().toStdString() + "/root", home = top.path().toStdString() + "/home";
    pbb::WriteSamplePlugins(root, home, kBundles);
    const auto folders = pbb::PluginFolders(root, home);

    std::size_t rows = 0, read = 0, parsed = 0;
    const auto [bare, bareProcessor] = BestSeconds([&] { return BareWalk(folders, false); }, read);
    const auto [whole, wholeProcessor] = BestSeconds([&] { return BareWalk(folders, true); }, parsed);
    const auto [scan, scanProcessor] = BestSeconds([&] { return ScanAll(folders); }, rows);
    std::printf("bundles: %d, rows: %zu, lists read by the bare walks: %zu, %zu\n", kBundles, rows, read,
                parsed);
    std::printf("                               wall    processor\n"
                "bare walk, lists read:       %6.1f ms  %6.1f ms\n"
                "bare walk, XML lists parsed: %6.1f ms  %6.1f ms\n"
                "full scan:                   %6.1f ms  %6.1f ms\n"
                "scan / walk reading the lists:  %.2f\n"
                "scan / walk parsing the lists:  %.2f (target at most 1.30)\n",
                bare * 1000, bareProcessor * 1000, whole * 1000, wholeProcessor * 1000, scan * 1000,
                scanProcessor * 1000, scan / bare, scan / whole);
    return rows == std::size_t(kBundles) && scan < 0.5 ? 0 : 1;
}
