/*
 * Defines each named picture as a function with its own static slot, filled through Cached from
 * the image resources, which are registered before the first load.
 */
#include "Pictures.h"

#include "platform/BundleImage.h"

// The pictures live in a static library, so its resources are registered by hand.
static void RegisterPictureResources() {
    // The static initializer runs Q_INIT_RESOURCE once, even when the first calls come from
    // several threads.
    static const bool registered = [] {
        Q_INIT_RESOURCE(images);
        return true;
    }();
    (void)registered;
}

namespace {

Picture Cached(Picture &stored, const char *name) {
    RegisterPictureResources();
    // An empty slot, left by a failed load, is loaded again, so a missing picture is retried at
    // each call while a loaded one is shared.
    if (!stored)
        stored = LoadBundleImage(QString::fromLatin1(name));
    return stored;
}

} // namespace

#define CORVANE_NAMED_PICTURE(Name)                                                                          \
    Picture Name() {                                                                                         \
        static Picture stored;                                                                               \
        return Cached(stored, #Name);                                                                        \
    }

CORVANE_NAMED_PICTURE(IconBackup)
CORVANE_NAMED_PICTURE(IconFolders)
CORVANE_NAMED_PICTURE(IconPlugins)
CORVANE_NAMED_PICTURE(IconProToolsNotRunning)
CORVANE_NAMED_PICTURE(IconProToolsRunning)
CORVANE_NAMED_PICTURE(IconRestore)
CORVANE_NAMED_PICTURE(IconTrash)
CORVANE_NAMED_PICTURE(MainIcon)
