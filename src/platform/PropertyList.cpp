#include "BundleInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringDecoder>
#include <QVariantList>
#include <QXmlStreamReader>
#include <bit>
#include <cstring>
#include <limits>

// Reads a few top-level values of a property list and nothing more. Lists come from third
// parties, so neither reader builds the rest of the tree: the XML reader skips other values as
// QXmlStreamReader passes them, and the binary reader never follows a reference below the
// top-level dictionary. Both take time and memory in proportion to the file.

namespace {

// Property-list dates count seconds from 1 January 2001.
constexpr qint64 kSecondsFrom1970To2001 = 978307200;

std::optional<std::size_t> KeyIndex(QStringView name, std::span<const std::string_view> keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (name == QLatin1StringView(keys[i].data(), qsizetype(keys[i].size())))
            return i;
    return std::nullopt;
}

// ---- XML -------------------------------------------------------------------------------------

// More attributes than any property-list element has, and few enough that the reader's
// comparison of every attribute with every other stays cheap.
constexpr int kMaxXmlAttributes = 64;

// QXmlStreamReader spends more than linear time on two things a crafted list can hold: a document
// type with declarations of its own (entities expand, attribute lists are compared pairwise, and
// defaults are copied into every element) and a tag with very many attributes (each is compared
// with all the others). Real lists have neither. This follows the markup as the reader will meet
// it (comments, CDATA sections and processing instructions are passed over whole, quoted values
// are skipped) and refuses both before the reader runs. Anything it passes that is not well formed
// is left for the reader to refuse.
bool XmlMarkupAcceptable(QStringView text) {
    const auto skipPast = [&](qsizetype from, QLatin1StringView end) {
        const qsizetype at = text.indexOf(end, from);
        return at < 0 ? qsizetype(-1) : at + end.size();
    };
    qsizetype at = 0;
    while ((at = text.indexOf(u'<', at)) >= 0) {
        const QStringView rest = text.mid(at);
        if (rest.startsWith(QLatin1StringView("<!--")))
            at = skipPast(at + 4, QLatin1StringView("-->"));
        else if (rest.startsWith(QLatin1StringView("<![CDATA[")))
            at = skipPast(at + 9, QLatin1StringView("]]>"));
        else if (rest.startsWith(QLatin1StringView("<?")))
            at = skipPast(at + 2, QLatin1StringView("?>"));
        else {
            // A tag, or a declaration such as the document type: runs to the first '>' outside
            // quotes. A quoted value in a tag is one attribute; a '[' in a declaration opens
            // declarations of the document's own.
            const bool declaration = rest.startsWith(QLatin1StringView("<!"));
            int quoted = 0;
            qsizetype i = at + 1;
            for (; i < text.size() && text[i] != u'>' && text[i] != u'<'; ++i) {
                const QChar c = text[i];
                if (c == u'"' || c == u'\'') {
                    i = text.indexOf(c, i + 1);
                    if (i < 0)
                        return false; // never closed: not well formed either
                    if (!declaration && ++quoted > kMaxXmlAttributes)
                        return false;
                } else if (declaration && c == u'[') {
                    return false;
                }
            }
            at = i;
        }
        if (at < 0)
            return false; // a comment, section or instruction never closed
    }
    return true;
}

// The text of the list: UTF-8 unless a byte-order mark, or the zero bytes around the opening "<"
// of a list written without one, say UTF-16 (or UTF-32), as XML readers detect it. Handed to
// QXmlStreamReader as a QString, it is read as decoded here whatever encoding the declaration
// names.
QString XmlText(const char *bytes, std::size_t size) {
    const QByteArrayView data(bytes, qsizetype(size));
    const auto encoding = QStringConverter::encodingForData(data, u'<');
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8)); // drops a byte-order mark
    return decoder(data);
}

bool IsXmlValue(QStringView name) {
    for (const char *known : {"string", "integer", "real", "true", "false", "date", "data", "array", "dict"})
        if (name == QLatin1StringView(known))
            return true;
    return false;
}

// The value whose start tag the reader has just read, read to its end tag. Nothing when it is no
// property-list value or its text does not read as its type.
std::optional<QVariant> XmlValue(QXmlStreamReader &reader) {
    const QStringView name = reader.name();
    if (name == QLatin1StringView("array") || name == QLatin1StringView("dict")) {
        const bool array = name == QLatin1StringView("array");
        reader.skipCurrentElement();
        return array ? QVariant(QVariantList()) : QVariant(QVariantMap());
    }
    if (!IsXmlValue(name))
        return std::nullopt;
    const QString kind = name.toString();
    const QString text = reader.readElementText();
    if (reader.hasError())
        return std::nullopt;
    bool ok = false;
    if (kind == QLatin1StringView("string"))
        return text;
    if (kind == QLatin1StringView("true") || kind == QLatin1StringView("false"))
        return kind == QLatin1StringView("true");
    if (kind == QLatin1StringView("integer")) {
        const QString number = text.trimmed();
        if (const qint64 value = number.toLongLong(&ok, 10); ok)
            return value;
        if (const quint64 value = number.toULongLong(&ok, 10); ok)
            return value;
        if (const qint64 value = number.toLongLong(&ok, 0); ok) // hexadecimal
            return value;
        return std::nullopt;
    }
    if (kind == QLatin1StringView("real")) {
        const double value = text.trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }
    if (kind == QLatin1StringView("date")) {
        const QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        return value.isValid() ? std::optional<QVariant>(value.toUTC()) : std::nullopt;
    }
    return QByteArray::fromBase64(text.toLatin1()); // data
}

std::optional<QVariantMap> ReadXml(const char *bytes, std::size_t size,
                                   std::span<const std::string_view> keys) {
    const QString text = XmlText(bytes, size);
    if (!XmlMarkupAcceptable(text))
        return std::nullopt;
    // One reader serves every list a thread reads: setting one up costs more than a small list. It
    // lets go of the list's text when done.
    thread_local QXmlStreamReader reader;
    struct Release {
        ~Release() { reader.clear(); }
    } release;
    reader.clear();
    reader.setNamespaceProcessing(false);
    reader.addData(text);
    // The root is a plist element around one dictionary, or the dictionary itself.
    if (!reader.readNextStartElement())
        return std::nullopt;
    const bool wrapped = reader.name() == QLatin1StringView("plist");
    if (wrapped && !reader.readNextStartElement())
        return std::nullopt;
    if (reader.name() != QLatin1StringView("dict"))
        return std::nullopt;
    QVariantMap values;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1StringView("key"))
            return std::nullopt;
        const QString key = reader.readElementText();
        if (reader.hasError() || !reader.readNextStartElement())
            return std::nullopt;
        if (KeyIndex(key, keys)) {
            auto value = XmlValue(reader);
            if (!value)
                return std::nullopt;
            values.insert(key, std::move(*value));
        } else if (IsXmlValue(reader.name())) {
            reader.skipCurrentElement();
        } else {
            return std::nullopt;
        }
    }
    // Nothing may follow the dictionary, and the rest of the document must be well formed too.
    if (reader.hasError() || (wrapped && reader.readNextStartElement()))
        return std::nullopt;
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return std::nullopt;
    return values;
}

// ---- Binary ----------------------------------------------------------------------------------

// A binary list: "bplist00", the objects, a table of their offsets and a 32-byte trailer giving
// the widths of offsets and references, the number of objects, the top object and where the
// table starts. Every offset is checked once; after that only the top-level dictionary, its keys
// and the values asked for are looked at.
class BinaryList {
  public:
    BinaryList(const unsigned char *bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    std::optional<QVariantMap> Read(std::span<const std::string_view> keys) {
        if (!ReadTrailer())
            return std::nullopt;
        const auto top = At(top_);
        if (!top || top->kind != 0xD)
            return std::nullopt;
        // A key given twice keeps its last value, and each value asked for is converted once.
        std::vector<std::optional<std::uint64_t>> found(keys.size());
        for (std::uint64_t i = 0; i < top->count; ++i) {
            const std::uint64_t keyRef = Reference(top->start, i);
            const std::uint64_t valueRef = Reference(top->start, top->count + i);
            const auto key = At(keyRef);
            if (!key || !At(valueRef) || (key->kind != 0x5 && key->kind != 0x6))
                return std::nullopt; // a damaged reference, or a key that is no string
            for (std::size_t k = 0; k < keys.size(); ++k)
                if (KeyEquals(*key, keys[k]))
                    found[k] = valueRef;
        }
        QVariantMap values;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (!found[k])
                continue;
            auto value = Value(*At(*found[k]));
            if (!value)
                return std::nullopt;
            values.insert(QString::fromLatin1(keys[k].data(), qsizetype(keys[k].size())), std::move(*value));
        }
        return values;
    }

  private:
    struct Object {
        unsigned kind = 0; // the marker's high four bits
        unsigned info = 0; // its low four bits
        std::uint64_t count = 0;
        std::uint64_t start = 0; // the first content byte
    };

    const unsigned char *bytes_;
    std::size_t size_;
    unsigned offsetSize_ = 0, refSize_ = 0;
    std::uint64_t objects_ = 0, top_ = 0, table_ = 0;

    std::uint64_t Number(std::uint64_t at, unsigned width) const {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = value << 8 | bytes_[at + i];
        return value;
    }

    std::uint64_t Reference(std::uint64_t start, std::uint64_t i) const {
        return Number(start + i * refSize_, refSize_);
    }

    std::uint64_t Offset(std::uint64_t index) const {
        return Number(table_ + index * offsetSize_, offsetSize_);
    }

    bool ReadTrailer() {
        if (size_ < 8 + 32 || std::memcmp(bytes_, "bplist00", 8) != 0)
            return false;
        const std::uint64_t trailer = size_ - 32;
        offsetSize_ = bytes_[trailer + 6];
        refSize_ = bytes_[trailer + 7];
        objects_ = Number(trailer + 8, 8);
        top_ = Number(trailer + 16, 8);
        table_ = Number(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || objects_ == 0 ||
            top_ >= objects_ || table_ < 8 || table_ > trailer || (trailer - table_) / offsetSize_ < objects_)
            return false;
        // Objects lie between the header and the table.
        for (std::uint64_t i = 0; i < objects_; ++i)
            if (const std::uint64_t offset = Offset(i); offset < 8 || offset >= table_)
                return false;
        return true;
    }

    // The object a reference names, with its size checked against the space before the table.
    std::optional<Object> At(std::uint64_t index) const {
        if (index >= objects_)
            return std::nullopt;
        const std::uint64_t offset = Offset(index);
        const unsigned marker = bytes_[offset];
        Object object{.kind = marker >> 4, .info = marker & 0x0f, .start = offset + 1};
        // The count of a sized object: its low four bits, or when they are all set, the integer
        // object that follows.
        object.count = object.info;
        const bool sized = object.kind >= 0x4 && object.kind != 0x8;
        if (sized && object.info == 0x0f) {
            if (object.start >= table_ || (bytes_[object.start] >> 4) != 0x1 ||
                (bytes_[object.start] & 0x0f) > 3)
                return std::nullopt;
            const unsigned width = 1u << (bytes_[object.start] & 0x0f);
            if (table_ - object.start - 1 < width)
                return std::nullopt;
            object.count = Number(object.start + 1, width);
            object.start += 1 + width;
        }
        // The content's length in units of `unit` bytes.
        std::uint64_t units = 0, unit = 1;
        switch (object.kind) {
        case 0x0: // null, false, true, fill
            if (object.info != 0x0 && object.info != 0x8 && object.info != 0x9 && object.info != 0xf)
                return std::nullopt;
            break;
        case 0x1: // integer of 1, 2, 4, 8 or 16 bytes
            if (object.info > 4)
                return std::nullopt;
            units = std::uint64_t(1) << object.info;
            break;
        case 0x2: // real of 4 or 8 bytes
            if (object.info != 2 && object.info != 3)
                return std::nullopt;
            units = std::uint64_t(1) << object.info;
            break;
        case 0x3: // date
            if (object.info != 3)
                return std::nullopt;
            units = 8;
            break;
        case 0x4: // data
        case 0x5: // ASCII string
            units = object.count;
            break;
        case 0x6: // UTF-16 string
            units = object.count;
            unit = 2;
            break;
        case 0x8: // UID
            units = object.info + 1u;
            break;
        case 0xA: // array
        case 0xB: // ordered set
        case 0xC: // set
            units = object.count;
            unit = refSize_;
            break;
        case 0xD: // dictionary: keys, then values
            if (object.count > std::numeric_limits<std::uint64_t>::max() / 2)
                return std::nullopt;
            units = object.count * 2;
            unit = refSize_;
            break;
        default:
            return std::nullopt;
        }
        if (object.start > table_ || (table_ - object.start) / unit < units)
            return std::nullopt;
        return object;
    }

    bool KeyEquals(const Object &key, std::string_view name) const {
        if (key.count != name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const unsigned unit =
                key.kind == 0x5 ? bytes_[key.start + i] : unsigned(Number(key.start + 2 * i, 2));
            if (unit != static_cast<unsigned char>(name[i]))
                return false;
        }
        return true;
    }

    double Real(std::uint64_t at, unsigned width) const {
        const std::uint64_t raw = Number(at, width);
        if (width == 4)
            return double(std::bit_cast<float>(std::uint32_t(raw)));
        return std::bit_cast<double>(raw);
    }

    std::optional<QVariant> Value(const Object &object) const {
        const char *content = reinterpret_cast<const char *>(bytes_ + object.start);
        switch (object.kind) {
        case 0x0:
            if (object.info == 0x8 || object.info == 0x9)
                return QVariant(object.info == 0x9);
            return QVariant();
        case 0x1: {
            if (object.info == 4) { // 128 bits: read when it fits 64
                if (Number(object.start, 8) != 0)
                    return std::nullopt;
                return QVariant(quint64(Number(object.start + 8, 8)));
            }
            // 1, 2 and 4 bytes are unsigned, 8 bytes signed.
            return QVariant(qint64(Number(object.start, 1u << object.info)));
        }
        case 0x2:
            return QVariant(Real(object.start, 1u << object.info));
        case 0x3: {
            const double seconds = Real(object.start, 8);
            if (!(seconds > -1e14 && seconds < 1e14))
                return std::nullopt;
            return QDateTime::fromMSecsSinceEpoch(qint64((double(kSecondsFrom1970To2001) + seconds) * 1000),
                                                  Qt::UTC);
        }
        case 0x4:
            return QByteArray(content, qsizetype(object.count));
        case 0x5:
            return QString::fromUtf8(content, qsizetype(object.count));
        case 0x6: {
            QStringDecoder decoder(QStringDecoder::Utf16BE);
            return QString(decoder(QByteArrayView(content, qsizetype(object.count * 2))));
        }
        case 0x8:
            return QVariant(quint64(Number(object.start, object.info + 1)));
        case 0xA:
        case 0xB:
        case 0xC:
            return QVariant(QVariantList());
        default:
            return QVariant(QVariantMap());
        }
    }
};

} // namespace

std::optional<QVariantMap> ReadPropertyListValues(const char *bytes, std::size_t size,
                                                  std::span<const std::string_view> keys) {
    if (bytes == nullptr || size == 0 || size > kMaxPropertyListBytes)
        return std::nullopt;
    if (size >= 8 && std::memcmp(bytes, "bplist", 6) == 0)
        return BinaryList(reinterpret_cast<const unsigned char *>(bytes), size).Read(keys);
    return ReadXml(bytes, size, keys);
}
