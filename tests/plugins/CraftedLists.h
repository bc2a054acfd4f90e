#pragma once

#include <cstddef>
#include <string>

// Property lists crafted to stall or exhaust a reader, shared by the reader's tests and the scan's.
namespace CraftedLists {

inline std::string Repeated(const std::string &text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// A 4 MB list whose opening comment holds 270,000 closing tags, then 270,000 open arrays.
inline std::string CommentThenOpenArrays() {
    return "<?xml version=\"1.0\"?><!--" + Repeated("</array>", 270000) +
           "--><plist version=\"1.0\"><dict><key>CFBundleVersion</key>" + Repeated("<array>", 270000);
}

// A version made of an entity of 4,000 characters expanded 100,000 times.
inline std::string ExpandingEntities() {
    return "<!DOCTYPE plist [<!ENTITY e \"" + std::string(4000, 'e') +
           "\">]><plist><dict><key>CFBundleVersion</key><string>" + Repeated("&e;", 100000) +
           "</string></dict></plist>";
}

} // namespace CraftedLists
