// Feeds arbitrary bytes to the Info.plist reader, asking for the keys the bundle reader asks for.
#include "platform/BundleInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const auto values = ReadPropertyListValues(reinterpret_cast<const char *>(data), size, kBundleInfoKeys);
    // Only the keys asked for may come back.
    if (values)
        for (auto it = values->cbegin(); it != values->cend(); ++it)
            if (std::find(kBundleInfoKeys.begin(), kBundleInfoKeys.end(), it.key().toStdString()) ==
                kBundleInfoKeys.end())
                std::abort();
    return 0;
}
