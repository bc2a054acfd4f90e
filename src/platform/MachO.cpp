/*
 * Reads the CPU types that a Mach-O file declares from its first bytes: one type for a thin file,
 * and one per architecture record for a fat file. The first word is read big-endian. When it
 * matches none of the four magic numbers, the rest of the file is read byte-swapped. Input that is
 * too short or not recognised gives nullopt, as does a fat file with more records than
 * kMaxFatArchitectures or than the bytes can hold.
 */
#include "BundleInfo.h"

namespace {

constexpr std::uint32_t kThin32 = 0xfeedface;
constexpr std::uint32_t kThin64 = 0xfeedfacf;
constexpr std::uint32_t kFat32 = 0xcafebabe;
constexpr std::uint32_t kFat64 = 0xcafebabf;

std::uint32_t ReadBigEndian(const unsigned char *p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

std::uint32_t Swapped(std::uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xff00) | ((value << 8) & 0xff0000) | (value << 24);
}

// Widening through int32 keeps the sign, so a raw value of 0xFFFFFFFF gives -1 rather than
// 4294967295.
std::int64_t CpuType(std::uint32_t raw) {
    return std::int64_t(std::int32_t(raw));
}

} // namespace

std::optional<std::vector<std::int64_t>> ParseMachOCpuTypes(const unsigned char *bytes, std::size_t size) {
    if (bytes == nullptr || size < 8)
        return std::nullopt;
    // Words are read big-endian; a magic number that reads backwards means the file is the other way round.
    const std::uint32_t magic = ReadBigEndian(bytes);
    bool swapped = false;
    std::uint32_t form = magic;
    // If the swapped form matches no magic number either, the fat check below rejects it.
    if (magic != kThin32 && magic != kThin64 && magic != kFat32 && magic != kFat64) {
        form = Swapped(magic);
        swapped = true;
    }
    auto word = [&](std::size_t offset) {
        const std::uint32_t value = ReadBigEndian(bytes + offset);
        return swapped ? Swapped(value) : value;
    };

    if (form == kThin32 || form == kThin64) {
        // The CPU type follows the magic number; a thin header is at least 28 bytes.
        if (size < 28)
            return std::nullopt;
        return std::vector<std::int64_t>{CpuType(word(4))};
    }
    if (form != kFat32 && form != kFat64)
        return std::nullopt;

    const std::uint32_t count = word(4);
    if (count > kMaxFatArchitectures)
        return std::nullopt;
    // Fat records are 20 bytes each, or 32 in the 64-bit form, and each begins with its CPU type.
    const std::size_t recordSize = form == kFat64 ? 32 : 20;
    // Dividing instead of multiplying count avoids overflow. For example, 48 bytes of 20-byte
    // records fit (48-8)/20 = 2 records.
    if ((size - 8) / recordSize < count)
        return std::nullopt;
    std::vector<std::int64_t> types;
    types.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        types.push_back(CpuType(word(8 + i * recordSize)));
    return types;
}
