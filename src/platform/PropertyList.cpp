#include "BundleInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariantList>
#include <cstdlib>
#include <memory>
#include <plist/plist.h>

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

} // namespace

std::optional<QVariantMap> ParsePropertyList(const char *bytes, std::size_t size) {
    if (bytes == nullptr || size == 0 || size > kMaxPropertyListBytes)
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
        return ConvertDictionary(root, 0, budget);
    } catch (const TooLarge &) {
        return std::nullopt;
    }
}
