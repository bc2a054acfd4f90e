// Times the plug-in scan of 2,000 bundles in the seven plug-in folders against a bare walk that
// only reads each Info.plist with libplist. Prints both times and their ratio.
#include "PluginBundleBuilder.h"
#include "plugins/Inventory.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <plist/plist.h>
#include <vector>

namespace fs = std::filesystem;
namespace pbb = PluginBundleBuilder;

namespace {

constexpr int kBundles = 2000;
constexpr int kRounds = 7;

std::size_t ScanAll(const std::vector<pbb::PluginFolder> &folders) {
    Corvane::PluginTable table;
    for (const auto &folder : folders)
        Corvane::EnumeratePlugins(FolderItem(folder.path), table, QString::fromStdString(folder.extension),
                                  "X");
    return table.size();
}

std::size_t BareWalk(const std::vector<pbb::PluginFolder> &folders) {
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
            plist_t root = nullptr;
            plist_from_memory(bytes.data(), uint32_t(bytes.size()), &root);
            if (root != nullptr) {
                ++read;
                plist_free(root);
            }
        }
    }
    return read;
}

template <typename F> double BestSeconds(F &&run, std::size_t &result) {
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        result = run();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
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

    std::size_t rows = 0, plists = 0;
    const double bare = BestSeconds([&] { return BareWalk(folders); }, plists);
    const double scan = BestSeconds([&] { return ScanAll(folders); }, rows);
    std::printf("bundles: %d, rows: %zu, plists read by the bare walk: %zu\n", kBundles, rows, plists);
    std::printf(
        "bare walk: %.1f ms\nfull scan: %.1f ms\nratio:     %.2f (target at most 2.00, scan under 500 ms)\n",
        bare * 1000, scan * 1000, scan / bare);
    return rows == std::size_t(kBundles) && scan < 0.5 ? 0 : 1;
}
