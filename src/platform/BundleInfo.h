#pragma once

#include "FolderItem.h"

#include <QDateTime>
#include <QVariantMap>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The top-level keys of a bundle's Info.plist that the system reads: a plug-in row shows the
// version and the identifier, and the executable is found by its name.
inline constexpr std::array<std::string_view, 3> kBundleInfoKeys = {"CFBundleVersion", "CFBundleIdentifier",
                                                                    "CFBundleExecutable"};

// A bundle folder (a plug-in, an application) as the system presents it: the values of its
// information property list that the system reads, and the processor types its executable is
// built for. Nothing here throws; what cannot be read is reported as missing.
class BundleInfo {
  public:
    explicit BundleInfo(FolderItem bundle);
    // The same bundle, reached by its name from the open folder that holds it (a descriptor, see
    // OpenFolder; AT_FDCWD to use the full path), so that the files inside are found without
    // looking the folder's whole path up again.
    BundleInfo(FolderItem bundle, int folderHandle);

    const FolderItem &Item() const { return bundle_; }
    // The keys of kBundleInfoKeys that Contents/Info.plist (XML or binary) holds in its top-level
    // dictionary, with their values as ReadPropertyListValues gives them. Nothing when the file
    // is missing, unreadable, too large, damaged or not a dictionary. Read at the first call and
    // kept.
    const std::optional<QVariantMap> &InfoDictionary() const;
    // The Mach-O CPU type numbers of the executable, one per slice in file order. The executable
    // is Contents/MacOS/ followed by CFBundleExecutable, or by the bundle's name less its extension
    // when the key is absent. Nothing when it cannot be read or is no Mach-O file.
    std::optional<std::vector<std::int64_t>> ExecutableArchitectures() const;
    // The bundle folder's own modification time (a link is not followed) in whole seconds since
    // 1970, as FolderItem::ModificationDate gives it. Nothing when it cannot be read.
    std::optional<std::int64_t> ModificationSeconds() const;
    // True for a folder, or a link to one, that holds a Contents folder: the layout of a bundle,
    // which the system presents as a single item.
    bool IsPackage() const;

  private:
    FolderItem bundle_;
    int at_;
    std::filesystem::path reach_; // from at_
    mutable bool infoRead_ = false;
    mutable std::optional<QVariantMap> info_;
};

// Property lists above this size are refused unread; real ones are a few kilobytes.
constexpr std::size_t kMaxPropertyListBytes = 4 * 1024 * 1024;
// Reads the values of `keys` from the top-level dictionary of an XML or binary property list held
// in memory; a key given twice in the list keeps its last value. Only those values are converted:
// strings as QString, integers as qint64 (quint64 above its range), reals as double, Booleans as
// bool, dates as QDateTime, data as QByteArray. An array or a dictionary under one of the keys is
// not read and is given empty (QVariantList, QVariantMap). Nothing else of the list is built, so
// time and memory grow with the file's size only. Nothing when the bytes are no well-formed
// property list or the top-level value is no dictionary.
std::optional<QVariantMap> ReadPropertyListValues(const char *bytes, std::size_t size,
                                                  std::span<const std::string_view> keys);

// The most slices a universal (fat) executable may claim; more marks a damaged or foreign file.
constexpr std::uint32_t kMaxFatArchitectures = 64;
// The most bytes of an executable that ParseMachOCpuTypes needs to see.
constexpr std::size_t kMachOHeaderBytes = 8 + kMaxFatArchitectures * 32;
// Reads the CPU types from the start of a Mach-O file: thin or fat, 32- or 64-bit, either byte
// order. Nothing when the bytes are no complete Mach-O header.
std::optional<std::vector<std::int64_t>> ParseMachOCpuTypes(const unsigned char *bytes, std::size_t size);
