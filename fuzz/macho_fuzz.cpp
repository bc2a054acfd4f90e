// Feeds arbitrary bytes to the Mach-O header reader.
#include "platform/BundleInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    (void)ParseMachOCpuTypes(data, size);
    return 0;
}
