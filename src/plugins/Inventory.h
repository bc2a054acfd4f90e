#pragma once

#include "platform/BundleInfo.h"
#include "platform/FolderItem.h"

#include <QMap>
#include <QString>
#include <array>
#include <vector>

namespace Corvane {

// The plug-in table: one row per plug-in bundle found, nine text columns each, in the order the
// walks found them.
enum PluginColumn : int {
    kPluginColumnName = 0,         // bundle name less the format's extension
    kPluginColumnVersion = 1,      // CFBundleVersion, empty when absent
    kPluginColumnType = 2,         // the format's label ("AAX", "AU", "VST", "VST3")
    kPluginColumnArchitecture = 3, // GetArchitectureString
    kPluginColumnManufacturer = 4, // second field of the identifier, lower case
    kPluginColumnModDate = 5,      // modification date in the user's short date form
    kPluginColumnIdentifier = 6,   // CFBundleIdentifier, empty when absent
    kPluginColumnPath = 7,         // the bundle's full path
    kPluginColumnModSeconds = 8,   // modification time as whole seconds since 1970
};
constexpr int kPluginColumnCount = 9;
using PluginRow = std::array<QString, kPluginColumnCount>;
using PluginTable = std::vector<PluginRow>;

// Walks `folder` and everything below it and appends a row to `plugins` for each package whose
// name ends with `extension` (letter case ignored); such a bundle is not searched further. Every
// other folder, packages of other formats included, is searched. A default (empty) or missing
// folder adds nothing. Nothing ends the walk early: a folder that cannot be listed counts as
// empty, and a bundle whose details cannot be read gets no row. A link stands for its target. A
// folder already being walked further up (a link loop) is not entered again, and no folder is
// entered more than once by its own path and once through a link, so a bundle reached both ways
// has two rows while folders linked to one another cost at most two walks each. The bundles found
// are read on a few threads; the call returns once every row is in.
void EnumeratePlugins(const FolderItem &folder, PluginTable &plugins, const QString &extension,
                      const QString &typeLabel);

// "Intel 32", "x64", "Intel 32/x64", "ARM64", "Universal" or "None", by which of i386, x86-64 and
// arm64 the bundle's executable holds.
QString GetArchitectureString(const BundleInfo &bundle);

// Manufacturer keys ("name.tld", from a bundle identifier's second and first fields) whose web
// site is elsewhere, with that site's domain. Built at the first call; the same map afterwards.
const QMap<QString, QString> &WebsiteMap();

} // namespace Corvane
