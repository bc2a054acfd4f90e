/*
 * Uses CORVANE_SYSTEM_ROOT as the system root when it is set and non-empty, and / otherwise.
 */
#include "StandardFolders.h"

#include <cstdlib>

std::filesystem::path SpecialFolder::SystemRoot() {
    const char *root = std::getenv("CORVANE_SYSTEM_ROOT");
    if (root != nullptr && *root != '\0')
        return std::filesystem::path(root);
    return std::filesystem::path("/");
}
