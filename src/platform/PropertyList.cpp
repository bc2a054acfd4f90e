#include "BundleInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariantList>
#include <cstdlib>
#include <memory>
#include <plist/plist.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Bounds for turning a parsed list into Qt values: a small file can still describe a deep or
// repetitive tree, so nesting and the number of values are capped.
constexpr int kMaxDepth = 64;
constexpr std::size_t kMaxValues = 200000;

// Property-list dates count seconds from 1 January 2001.
constexpr qint64 kSecondsFrom1970To2001 = 978307200;

struct Budget {
    std::size_t values = 0;
};

struct TooLarge {};

QVariant Convert(plist_t node, int depth, Budget &budget);

QVariantMap ConvertDictionary(plist_t node, int depth, Budget &budget) {
    QVariantMap map;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    if (iter == nullptr)
        return map;
    std::unique_ptr<void, decltype(&std::free)> iterOwner(iter, &std::free);
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        if (value == nullptr) {
            std::free(key);
            break;
        }
        std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
        map.insert(QString::fromUtf8(key ? key : ""), Convert(value, depth + 1, budget));
    }
    return map;
}

QVariant Convert(plist_t node, int depth, Budget &budget) {
    if (depth > kMaxDepth || ++budget.values > kMaxValues)
        throw TooLarge{};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        return text ? QString::fromUtf8(text, qsizetype(length)) : QString();
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *data = plist_get_data_ptr(node, &length);
        return data ? QByteArray(data, qsizetype(length)) : QByteArray();
    }
    case PLIST_DATE: {
        int32_t seconds = 0, microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return QDateTime::fromMSecsSinceEpoch((kSecondsFrom1970To2001 + seconds) * 1000 + microseconds / 1000,
                                              Qt::UTC);
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return qulonglong(value);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i)
            list.append(Convert(plist_array_get_item(node, i), depth + 1, budget));
        return list;
    }
    case PLIST_DICT:
        return ConvertDictionary(node, depth, budget);
    default:
        return {};
    }
}

// Counts the values below a container as Convert would meet them, converting nothing; throws
// TooLarge where Convert would.
void Count(plist_t node, int depth, Budget &budget) {
    const plist_type type = plist_get_node_type(node);
    if (type == PLIST_ARRAY) {
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            if (depth + 1 > kMaxDepth || ++budget.values > kMaxValues)
                throw TooLarge{};
            Count(plist_array_get_item(node, i), depth + 1, budget);
        }
    } else if (type == PLIST_DICT) {
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        if (iter == nullptr)
            return;
        std::unique_ptr<void, decltype(&std::free)> iterOwner(iter, &std::free);
        for (;;) {
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, nullptr, &value);
            if (value == nullptr)
                break;
            if (depth + 1 > kMaxDepth || ++budget.values > kMaxValues)
                throw TooLarge{};
            Count(value, depth + 1, budget);
        }
    }
}

// A binary list stores each object once and lets containers refer to it any number of times; the
// parser copies an object at every reference, so a small file can expand without bound. This walks
// the object graph first and refuses a list whose expanded tree is too large, too deep or cyclic.
class BinaryListCheck {
  public:
    BinaryListCheck(const unsigned char *bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    bool Acceptable() {
        if (size_ < 8 + 32)
            return false;
        const unsigned char *trailer = bytes_ + size_ - 32;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        const std::uint64_t count = Read(trailer + 8, 8);
        const std::uint64_t top = Read(trailer + 16, 8);
        tableOffset_ = Read(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || count == 0 ||
            count > size_ || top >= count || tableOffset_ > size_ - 32 ||
            (size_ - 32 - tableOffset_) / offsetSize_ < count)
            return false;
        count_ = count;
        expanded_.assign(count, 0);
        return Expand(top, 0) != kRefused;
    }

  private:
    static constexpr std::uint64_t kRefused = ~std::uint64_t(0);
    static constexpr std::uint64_t kVisiting = kRefused - 1;

    const unsigned char *bytes_;
    std::size_t size_;
    unsigned offsetSize_ = 0, refSize_ = 0;
    std::uint64_t tableOffset_ = 0, count_ = 0;
    std::vector<std::uint64_t> expanded_; // 0: not yet seen

    static std::uint64_t Read(const unsigned char *p, unsigned width) {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = value << 8 | p[i];
        return value;
    }

    // A dictionary key must be a string without a NUL character: the parser asserts on one.
    bool KeyAcceptable(std::uint64_t index) const {
        if (index >= count_)
            return false;
        const std::uint64_t offset = Read(bytes_ + tableOffset_ + index * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= tableOffset_)
            return false;
        const unsigned kind = bytes_[offset] >> 4;
        if (kind != 0x5 && kind != 0x6)
            return false;
        std::uint64_t position = 0;
        std::uint64_t length = 0;
        if (!ReadCount(offset, position, length))
            return false;
        const std::uint64_t unit = kind == 0x6 ? 2 : 1;
        if (length > size_ || (tableOffset_ - position) / unit < length)
            return false;
        for (std::uint64_t i = 0; i < length; ++i) {
            const unsigned char *character = bytes_ + position + i * unit;
            if (character[0] == 0 && (unit == 1 || character[1] == 0))
                return false;
        }
        return true;
    }

    // The count after an object's marker: its low four bits, or when they are all set, the integer
    // object that follows. `position` is left on the object's first content byte. False when that
    // integer is malformed or runs into the offset table.
    bool ReadCount(std::uint64_t offset, std::uint64_t &position, std::uint64_t &count) const {
        position = offset + 1;
        count = bytes_[offset] & 0x0f;
        if (count != 0x0f)
            return true;
        if (position >= tableOffset_ || (bytes_[position] >> 4) != 0x1 || (bytes_[position] & 0x0f) > 3)
            return false;
        const unsigned width = 1u << (bytes_[position] & 0x0f);
        if (tableOffset_ - position - 1 < width)
            return false;
        count = Read(bytes_ + position + 1, width);
        position += 1 + width;
        return true;
    }

    // The number of values the object expands to, or kRefused.
    std::uint64_t Expand(std::uint64_t index, int depth) {
        if (index >= count_ || depth > kMaxDepth)
            return kRefused;
        if (expanded_[index] == kVisiting)
            return kRefused; // a container that holds itself
        if (expanded_[index] != 0)
            return expanded_[index];
        const std::uint64_t offset = Read(bytes_ + tableOffset_ + index * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= tableOffset_)
            return kRefused;
        const unsigned char marker = bytes_[offset];
        const unsigned kind = marker >> 4;
        std::uint64_t total = 1;
        if (kind == 0xA || kind == 0xB || kind == 0xC || kind == 0xD) {
            std::uint64_t position = 0;
            std::uint64_t items = 0;
            if (!ReadCount(offset, position, items))
                return kRefused;
            const std::uint64_t refs = kind == 0xD ? items * 2 : items;
            if (items > size_ || (tableOffset_ - position) / refSize_ < refs)
                return kRefused;
            if (kind == 0xD)
                for (std::uint64_t i = 0; i < items; ++i)
                    if (!KeyAcceptable(Read(bytes_ + position + i * refSize_, refSize_)))
                        return kRefused;
            expanded_[index] = kVisiting;
            for (std::uint64_t i = 0; i < refs; ++i) {
                const std::uint64_t child =
                    Expand(Read(bytes_ + position + i * refSize_, refSize_), depth + 1);
                if (child == kRefused || (total += child) > kMaxValues) {
                    expanded_[index] = 0;
                    return kRefused;
                }
            }
        }
        expanded_[index] = total;
        return total;
    }
};

// The parser builds and frees its tree recursively, so a deeply nested XML list would exhaust the
// stack. Counts the nesting of array and dict elements and refuses anything deeper than we convert.
bool XmlNestingAcceptable(const char *bytes, std::size_t size) {
    const std::string_view text(bytes, size);
    int depth = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        const bool closing = rest.starts_with('/');
        const std::string_view name = closing ? rest.substr(1) : rest;
        std::size_t length = 0;
        if (name.starts_with("array"))
            length = 5;
        else if (name.starts_with("dict"))
            length = 4;
        else
            continue;
        if (name.size() > length && name[length] != '>' && name[length] != '/' && name[length] != ' ' &&
            name[length] != '\t' && name[length] != '\r' && name[length] != '\n')
            continue; // another element whose name starts the same way
        const std::size_t end = name.find('>');
        if (closing)
            --depth;
        else if (end == std::string_view::npos || end == 0 || name[end - 1] != '/')
            ++depth;
        if (depth > kMaxDepth)
            return false;
    }
    return true;
}

} // namespace

std::optional<QVariantMap> ParsePropertyList(const char *bytes, std::size_t size,
                                             const std::vector<std::string> &keys) {
    if (bytes == nullptr || size == 0 || size > kMaxPropertyListBytes)
        return std::nullopt;
    if (plist_is_binary(bytes, uint32_t(size)) &&
        !BinaryListCheck(reinterpret_cast<const unsigned char *>(bytes), size).Acceptable())
        return std::nullopt;
    if (!plist_is_binary(bytes, uint32_t(size)) && !XmlNestingAcceptable(bytes, size))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes, uint32_t(size), &root);
    if (root == nullptr)
        return std::nullopt;
    std::unique_ptr<void, decltype(&plist_free)> owner(root, &plist_free);
    if (plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;
    try {
        Budget budget;
        if (keys.empty())
            return ConvertDictionary(root, 0, budget);
        // The whole list is counted, so that it is refused exactly where a whole conversion would
        // be; a key given twice keeps its last value, as in a whole conversion.
        Count(root, 0, budget);
        std::vector<plist_t> found(keys.size(), nullptr);
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(root, &iter);
        std::unique_ptr<void, decltype(&std::free)> iterOwner(iter, &std::free);
        while (iter != nullptr) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(root, iter, &key, &value);
            std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
            if (value == nullptr)
                break;
            const std::string_view name(key ? key : "");
            for (std::size_t i = 0; i < keys.size(); ++i)
                if (name == keys[i])
                    found[i] = value;
        }
        QVariantMap map;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Budget counted;
            if (found[i] != nullptr)
                map.insert(QString::fromStdString(keys[i]), Convert(found[i], 1, counted));
        }
        return map;
    } catch (const TooLarge &) {
        return std::nullopt;
    }
}
