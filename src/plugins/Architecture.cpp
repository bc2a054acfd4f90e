/*
 * Folds each CPU type of a bundle's executable into one label, starting from empty; types other
 * than the three known ones leave the label unchanged, and an empty result becomes "None".
 */
#include "Inventory.h"

namespace {

constexpr std::int64_t kCpuI386 = 7;
constexpr std::int64_t kCpuX86_64 = 0x1000007;
constexpr std::int64_t kCpuArm64 = 0x100000C;

// Universal absorbs everything, and arm64 meeting an Intel type gives Universal; for example i386,
// x86-64 and arm64 in turn give "Intel 32", "Intel 32/x64", then "Universal".
QString Next(const QString &label, std::int64_t cpuType) {
    const bool intel = cpuType == kCpuI386 || cpuType == kCpuX86_64;
    if (cpuType != kCpuI386 && cpuType != kCpuX86_64 && cpuType != kCpuArm64)
        return label;
    if (label == "Universal")
        return label;
    if (cpuType == kCpuArm64)
        return label.isEmpty() || label == "ARM64" ? "ARM64" : "Universal";
    if (label == "ARM64" && intel)
        return "Universal";
    if (label.isEmpty())
        return cpuType == kCpuI386 ? "Intel 32" : "x64";
    if (label == "Intel 32" && cpuType == kCpuX86_64)
        return "Intel 32/x64";
    if (label == "x64" && cpuType == kCpuI386)
        return "Intel 32/x64";
    return label;
}

} // namespace

QString Corvane::GetArchitectureString(const BundleInfo &bundle) {
    QString label;
    if (const auto types = bundle.ExecutableArchitectures())
        for (const std::int64_t type : *types)
            label = Next(label, type);
    return label.isEmpty() ? QString("None") : label;
}
