/*
 * Names() asks the installed source when one is set and otherwise the system's own list; SetSource
 * swaps that source.
 */
#include "RunningApplications.h"

namespace {
// A function-local static, so it exists before its first use from any caller.
RunningApplications::Source &InstalledSource() {
    static RunningApplications::Source source;
    return source;
}
} // namespace

QStringList RunningApplications::Names() {
    const Source &source = InstalledSource();
    return source ? source() : SystemNames();
}

RunningApplications::Source RunningApplications::SetSource(Source source) {
    Source previous = std::move(InstalledSource());
    InstalledSource() = std::move(source);
    return previous;
}
