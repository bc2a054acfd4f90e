#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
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
    bool reversedByteOrder = false;      // header words in the other byte order
    std::optional<std::time_t> modified; // the bundle folder's modification time
};

// The bytes of a Mach-O header for the given CPU types (Thin takes the first type only).
std::string MachOHeader(const std::vector<std::int32_t> &cpuTypes, MachOForm form, bool reversedByteOrder);
// An Info.plist naming the executable, identifier and version given.
std::string InfoPlist(const Bundle &bundle, const std::string &executable);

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
