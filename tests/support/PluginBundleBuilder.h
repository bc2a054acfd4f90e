#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Writes plug-in bundles the way they lie on a Mac: Name.ext/Contents/Info.plist and
// Name.ext/Contents/MacOS/<executable>, the executable being only a Mach-O header. Tests, the
// benchmark and the sample tree all build their bundles here.
namespace PluginBundleBuilder {

// Mach-O CPU type numbers.
constexpr std::int32_t kCpuI386 = 7;
constexpr std::int32_t kCpuX86_64 = 0x1000007;
constexpr std::int32_t kCpuArm = 12;
constexpr std::int32_t kCpuArm64 = 0x100000C;
constexpr std::int32_t kCpuPowerPC = 18;

enum class PlistFormat { Xml, Binary, Missing };
// Thin: one slice, 64-bit header when the CPU type is a 64-bit one. Fat and Fat64: a universal
// file with 32- or 64-bit slice records.
enum class MachOForm { Thin, Fat, Fat64 };

struct Bundle {
    std::string name; // "Reverb.vst3"
    std::optional<std::string> identifier = "com.example.reverb";
    std::optional<std::string> version = "1.0.0";
    std::vector<std::int32_t> cpuTypes = {kCpuX86_64, kCpuArm64}; // empty: no executable
    PlistFormat plist = PlistFormat::Xml;
    MachOForm form = MachOForm::Fat;
    bool reversedByteOrder = false;                     // header words in the other byte order
    std::optional<std::time_t> modified = std::nullopt; // the bundle folder's modification time
};

// The bytes of a Mach-O header for the given CPU types (Thin takes the first type only).
std::string MachOHeader(const std::vector<std::int32_t> &cpuTypes, MachOForm form, bool reversedByteOrder);
// An Info.plist naming the executable, identifier and version given.
std::string InfoPlist(const Bundle &bundle, const std::string &executable);

// An XML property list of one dictionary of strings, in the given order, as the platform writes it.
std::string XmlPlist(const std::vector<std::pair<std::string, std::string>> &strings);

// Builds a binary property list object by object, for lists the bundle writer does not make:
// objects shared by many references, huge containers, damaged tables. Each call returns the new
// object's index; Bytes() lays the objects out in that order with the narrowest offsets and
// references that fit.
class BinaryPlist {
  public:
    std::uint64_t String(const std::string &ascii);
    std::uint64_t Utf16String(const std::u16string &text);
    std::uint64_t Integer(std::int64_t value);
    std::uint64_t Array(const std::vector<std::uint64_t> &items);
    std::uint64_t Dictionary(const std::vector<std::pair<std::uint64_t, std::uint64_t>> &entries);
    // Raw bytes as one object, for markers the other calls do not write.
    std::uint64_t Raw(const std::string &bytes);
    std::string Bytes(std::uint64_t top) const;
    // A dictionary of strings, in the given order; equal strings are stored once.
    static std::string OfStrings(const std::vector<std::pair<std::string, std::string>> &strings);

  private:
    struct Object {
        std::string head;                // marker and content that holds no reference
        std::vector<std::uint64_t> refs; // references that follow it
    };
    std::vector<Object> objects_;
    std::uint64_t Add(Object object);
};

// Writes the bundle inside `folder` (made when missing) and returns its path.
std::filesystem::path Write(const std::filesystem::path &folder, const Bundle &bundle);

// The seven plug-in folders, as the program finds them under a system root and a home folder.
struct PluginFolder {
    std::filesystem::path path;
    std::string extension; // ".vst3"
};
std::vector<PluginFolder> PluginFolders(const std::filesystem::path &systemRoot,
                                        const std::filesystem::path &home);

// Writes `count` plug-in bundles spread over the seven folders: the four formats, made-up
// manufacturers (some in makers' subfolders), XML and binary lists, thin and universal executables
// for i386, x86-64 and arm64, varied dates. The same `count` always gives the same tree.
void WriteSamplePlugins(const std::filesystem::path &systemRoot, const std::filesystem::path &home,
                        int count);

// Writes a file whole, making its folders first; throws std::runtime_error on failure.
void WriteBytes(const std::filesystem::path &path, const std::string &bytes);
// Sets an item's modification time without following a link.
void SetModified(const std::filesystem::path &path, std::time_t when);

} // namespace PluginBundleBuilder
