// Feeds arbitrary bytes to the Info.plist reader.
#include "platform/BundleInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    (void)ParsePropertyList(reinterpret_cast<const char *>(data), size);
    return 0;
}
