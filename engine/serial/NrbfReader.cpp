#include "engine/serial/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <unordered_map>

#include "engine/serial/NrbfError.h"
#include "engine/serial/StringMap.h"

namespace engine::nrbf {
namespace {

// Layout of a class as one record spelled it out. ReadClass stores it under that object's id, so
// that a later ClassWithId record can reuse the names and types.
struct ClassMeta {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // empty when the record carried no types
    // When false, ReadClass fills memberTypes with one Object entry per member, so both lists can
    // be indexed together either way. The flag keeps those filled-in types out of listings.
    bool hasTypes = false;
};

// The runtime's string-keyed (or any) dictionary.
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[";

const ClassPtr& SharedComparer() {
    static const ClassPtr comparer = StringComparer();
    return comparer;
}

// A reference waiting for its target. slot points into a members or elements vector, so that
// vector must not be resized until Run has patched it. offset is where the reference record
// starts, for the error when id is never defined.
struct Fixup {
    Value* slot;
    int32_t id;
    int64_t offset;
};

// Smallest number of bytes one value can take in the stream, which lets ReadArray refuse an
// impossible length before it allocates. It is a lower bound: a Char can take three bytes, and a
// Decimal is a length-prefixed string.
size_t PrimitiveSize(PrimitiveType p) {
    switch (p) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Char:     // at least one byte
        case PrimitiveType::Decimal:  // at least the length byte
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        default: return 8;
    }
}

class Parser {
public:
    Parser(std::span<const uint8_t> bytes, const ReadOptions& options, bool collect)
        : data_(bytes.data()), size_(bytes.size()), options_(options), collect_(collect) {
        // Null runs let a few bytes stand for many elements; cap them in proportion to the stream.
        elementBudget_ = 4096 + 16 * static_cast<uint64_t>(size_);
        // Saves hold about one object for every 40 bytes; growing the table as it fills costs more.
        objects_.reserve(size_ / 40);
    }

    // Also runs while an error from Run unwinds. Objects hold each other through shared pointers,
    // so a cycle closed by the fixups would never free itself. After a successful Run the contents
    // are left alone, because the returned root shares them.
    ~Parser() {
        if (!ok_) {
            // Break every link so that a half-built graph with cycles is freed.
            for (auto& c : classes_) c->members.clear();
            for (auto& a : arrays_) a->elements.clear();
        }
    }

    Value Run() {
        ReadHeader();
        while (true) {
            int64_t at = static_cast<int64_t>(pos_);
            auto type = static_cast<RecordType>(ReadU8());
            if (type == RecordType::MessageEnd) {
                if (collect_) Note(at, type, 0, "");
                break;
            }
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary(at, 0);
                continue;
            }
            if (!IsObjectRecord(type))
                Fail(at, fmt::format("unexpected record {} ({}) at the top level", static_cast<int>(type),
                                     RecordTypeName(type)));
            ReadObjectRecord(type, at, 0, /*inlined=*/false);
        }
        if (pos_ != size_) Fail(static_cast<int64_t>(pos_), fmt::format("{} bytes after the message end", size_ - pos_));
        // Copying the Value of a class or array copies a pointer, so two references to one id end
        // up sharing a single object.
        for (const Fixup& f : fixups_) {
            auto it = objects_.find(f.id);
            if (it == objects_.end()) Fail(f.offset, fmt::format("reference to undefined object id {}", f.id));
            *f.slot = it->second;
        }
        auto root = objects_.find(rootId_);
        if (root == objects_.end()) Fail(rootOffset_, fmt::format("root object id {} is not defined", rootId_));
        CheckGraph(root->second);
        // Set only after the last check that can throw, since the destructor tears the graph down
        // while this is false.
        ok_ = true;
        return root->second;
    }

    std::vector<RawRecord> TakeRecords() { return std::move(records_); }

private:
    [[noreturn]] void Fail(int64_t at, const std::string& reason) { throw NrbfError(reason, at); }

    // Compares n with the bytes left rather than adding it to pos_, so a huge n cannot overflow
    // the test.
    void Need(size_t n) {
        if (size_ - pos_ < n)
            Fail(static_cast<int64_t>(pos_),
                 fmt::format("truncated stream: {} bytes needed, {} remain", n, size_ - pos_));
    }
    uint8_t ReadU8() {
        Need(1);
        return data_[pos_++];
    }
    template <class T>
    T ReadFixed() {
        Need(sizeof(T));
        T v;
        std::memcpy(&v, data_ + pos_, sizeof(T));  // the format is little-endian, as is every target we build for
        pos_ += sizeof(T);
        return v;
    }
    int32_t ReadI32() { return ReadFixed<int32_t>(); }

    // The length comes first, seven bits per byte with the low bits leading, and a set high bit
    // means another byte follows: 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
    std::string ReadString() {
        int64_t at = static_cast<int64_t>(pos_);
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = ReadU8();
            // A fifth byte may add only bits 28 to 30, which keeps the length at or below 2^31 - 1
            // and ends the prefix there.
            if (i == 4 && (b & 0xF8) != 0) Fail(at, "string length prefix out of range");
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) Fail(at, "string length prefix out of range");
        }
        if (length > size_ - pos_)
            Fail(at, fmt::format("string length {} exceeds the {} bytes that remain", length, size_ - pos_));
        std::string s(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return s;
    }

    // Counts are signed in the stream. Refusing negative ones here lets callers cast the result to
    // an unsigned type without it turning into a huge number.
    int32_t ReadCount(const char* what) {
        int64_t at = static_cast<int64_t>(pos_);
        int32_t n = ReadI32();
        if (n < 0) Fail(at, fmt::format("negative {} {}", what, n));
        return n;
    }

    // Callers test collect_ first, so that Read does not pay for the formatting. They note a class
    // or array before its contents, which keeps the list in stream order.
    void Note(int64_t at, RecordType type, int depth, std::string text) {
        records_.push_back(RawRecord{at, type, depth, std::move(text)});
    }

    void ReadHeader() {
        int64_t at = static_cast<int64_t>(pos_);
        auto type = ReadU8();
        if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            Fail(at, fmt::format("not an NRBF stream: first record is {}, not the stream header", type));
        rootOffset_ = static_cast<int64_t>(pos_);
        rootId_ = ReadI32();
        int32_t headerId = ReadI32();
        int32_t major = ReadI32();
        int32_t minor = ReadI32();
        if (major != 1 || minor != 0) Fail(at, fmt::format("unsupported format version {}.{}", major, minor));
        if (collect_) Note(at, RecordType::SerializedStreamHeader, 0,
             fmt::format("root={} header={} version={}.{}", rootId_, headerId, major, minor));
    }

    // Libraries are looked up as soon as a class names them, with no fixup, so a library record
    // must come before its first use.
    void ReadLibrary(int64_t at, int depth) {
        int32_t id = ReadI32();
        std::string name = ReadString();
        if (name.empty()) Fail(at, "library without a name");
        if (!libraries_.emplace(id, name).second) Fail(at, fmt::format("library id {} defined twice", id));
        if (collect_) Note(at, RecordType::BinaryLibrary, depth, fmt::format("id={} name=\"{}\"", id, name));
    }

    static bool IsObjectRecord(RecordType t) {
        switch (t) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return true;
            default: return false;
        }
    }

    void Define(int32_t id, int64_t at, const Value& v) {
        if (id == 0) Fail(at, "object id 0 is not allowed");
        if (!objects_.emplace(id, v).second) Fail(at, fmt::format("object id {} defined twice", id));
    }

    void SpendElements(uint64_t n, int64_t at) {
        if (n > elementBudget_)
            Fail(at, fmt::format("array of {} elements is larger than the stream can hold", n));
        elementBudget_ -= n;
    }

    // A record that defines an object: a class, a string or an array.
    Value ReadObjectRecord(RecordType type, int64_t at, int depth, bool inlined) {
        // Nested records are read by recursion, so this limit also bounds the call stack. With
        // maxDepth at 64, depth 64 passes and 65 fails.
        if (depth > options_.maxDepth) Fail(at, fmt::format("nesting deeper than {}", options_.maxDepth));
        switch (type) {
            case RecordType::BinaryObjectString: {
                int32_t id = ReadI32();
                Value v(ReadString());
                if (collect_) Note(at, type, depth, fmt::format("id={} \"{}\"", id, v.AsString()));
                Define(id, at, v);
                return v;
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return ReadArray(type, at, depth);
            default: return ReadClass(type, at, depth, inlined);
        }
    }

    MemberType ReadTypeInfo(BinaryType binary, int64_t at) {
        MemberType t;
        t.binary = binary;
        switch (binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                uint8_t p = ReadU8();
                if (!IsValidPrimitive(p)) Fail(at, fmt::format("invalid primitive type {}", p));
                t.primitive = static_cast<PrimitiveType>(p);
                break;
            }
            case BinaryType::SystemClass: t.className = ReadString(); break;
            case BinaryType::Class: {
                t.className = ReadString();
                int64_t libAt = static_cast<int64_t>(pos_);
                int32_t lib = ReadI32();
                auto it = libraries_.find(lib);
                if (it == libraries_.end()) Fail(libAt, fmt::format("undefined library id {}", lib));
                t.library = it->second;
                break;
            }
            default: break;
        }
        return t;
    }

    Value ReadClass(RecordType type, int64_t at, int depth, bool inlined) {
        int32_t id = ReadI32();
        const ClassMeta* meta = nullptr;
        std::string detail;
        if (type == RecordType::ClassWithId) {
            int64_t refAt = static_cast<int64_t>(pos_);
            int32_t metaId = ReadI32();
            auto it = metas_.find(metaId);
            if (it == metas_.end()) Fail(refAt, fmt::format("class metadata id {} is not defined", metaId));
            meta = &it->second;
            if (collect_) detail = fmt::format("id={} metadata={} name=\"{}\"", id, metaId, meta->name);
        } else {
            ClassMeta m;
            m.name = ReadString();
            int32_t count = ReadCount("member count");
            if (static_cast<size_t>(count) > size_ - pos_)
                Fail(at, fmt::format("member count {} exceeds the bytes that remain", count));
            m.memberNames.reserve(count);
            for (int32_t i = 0; i < count; ++i) m.memberNames.push_back(ReadString());
            m.hasTypes = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
            if (m.hasTypes) {
                Need(static_cast<size_t>(count));
                std::vector<BinaryType> kinds;
                for (int32_t i = 0; i < count; ++i) {
                    uint8_t b = ReadU8();
                    if (b > 7) Fail(static_cast<int64_t>(pos_ - 1), fmt::format("invalid member type {}", b));
                    kinds.push_back(static_cast<BinaryType>(b));
                }
                for (int32_t i = 0; i < count; ++i) m.memberTypes.push_back(ReadTypeInfo(kinds[i], at));
            } else {
                m.memberTypes.assign(count, MemberType::Object());
            }
            if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
                int64_t libAt = static_cast<int64_t>(pos_);
                int32_t lib = ReadI32();
                auto it = libraries_.find(lib);
                if (it == libraries_.end()) Fail(libAt, fmt::format("undefined library id {}", lib));
                m.library = it->second;
            } else {
                m.library = std::string(kCoreLibrary);
            }
            if (collect_) {
                std::string members;
                for (int32_t i = 0; i < count; ++i)
                    members += fmt::format("{}{}{}", i ? ", " : "", m.memberNames[i],
                                           m.hasTypes ? ":" + m.memberTypes[i].Describe() : "");
                detail = fmt::format("id={} name=\"{}\" members=[{}]", id, m.name, members);
                if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes)
                    detail += fmt::format(" library=\"{}\"", m.library);
            }
            if (!metas_.emplace(id, std::move(m)).second) Fail(at, fmt::format("object id {} defined twice", id));
            meta = &metas_.at(id);
        }
        if (collect_) Note(at, type, depth, detail);

        if (const ClassPtr& comparer = SharedComparer();
            meta->memberNames.empty() && !inlined && meta->name == comparer->typeName && meta->library == comparer->library) {
            Value v(comparer);
            Define(id, at, v);
            return v;
        }
        auto obj = std::make_shared<ClassObject>(meta->name, meta->library, inlined);
        // The runtime's dictionaries write their own member lists; one read
        // here and written again is stated as itself, like a new one.
        obj->customSerialized = meta->library == kCoreLibrary && meta->name.starts_with(kDictionaryPrefix);
        classes_.push_back(obj);
        Value v(obj);
        Define(id, at, v);
        size_t n = meta->memberNames.size();
        obj->members.resize(n);
        for (size_t i = 0; i < n; ++i) {
            Member& m = obj->members[i];
            m.name = meta->memberNames[i];
            m.type = meta->memberTypes[i];
            if (m.type.binary == BinaryType::Primitive)
                m.value = ReadPrimitive(m.type.primitive);
            else
                ReadValue(m.value, depth + 1, false);
        }
        return v;
    }

    Value ReadPrimitive(PrimitiveType p) {
        int64_t at = static_cast<int64_t>(pos_);
        switch (p) {
            case PrimitiveType::Boolean: {
                uint8_t b = ReadU8();
                if (b > 1) Fail(at, fmt::format("invalid boolean {}", b));
                return Value(b != 0);
            }
            case PrimitiveType::Byte: return Value(ReadU8());
            case PrimitiveType::SByte: return Value(ReadFixed<int8_t>());
            case PrimitiveType::Char: return Value(ReadChar());
            case PrimitiveType::Decimal: {
                std::string text = ReadString();
                if (!IsDecimalText(text)) Fail(at, fmt::format("invalid decimal text \"{}\"", text));
                return Value(Decimal{std::move(text)});
            }
            case PrimitiveType::Double: return Value(ReadFixed<double>());
            case PrimitiveType::Single: return Value(ReadFixed<float>());
            case PrimitiveType::Int16: return Value(ReadFixed<int16_t>());
            case PrimitiveType::Int32: return Value(ReadFixed<int32_t>());
            case PrimitiveType::Int64: return Value(ReadFixed<int64_t>());
            case PrimitiveType::UInt16: return Value(ReadFixed<uint16_t>());
            case PrimitiveType::UInt32: return Value(ReadFixed<uint32_t>());
            case PrimitiveType::UInt64: return Value(ReadFixed<uint64_t>());
            case PrimitiveType::TimeSpan: return Value(TimeSpan{ReadFixed<int64_t>()});
            case PrimitiveType::DateTime: return Value(DateTime{ReadFixed<int64_t>()});
            default: Fail(at, fmt::format("invalid primitive type {}", static_cast<int>(p)));
        }
    }

    // Accepts an optional minus, at most one dot at any place, and 1 to 29 digits, leading zeros
    // counted. So "-.5" and "5." pass, while "-", "." and "1e3" fail.
    static bool IsDecimalText(const std::string& s) {
        size_t i = 0;
        if (i < s.size() && s[i] == '-') ++i;
        size_t digits = 0;
        bool dot = false;
        for (; i < s.size(); ++i) {
            if (s[i] >= '0' && s[i] <= '9') ++digits;
            else if (s[i] == '.' && !dot) dot = true;
            else return false;
        }
        return digits > 0 && digits <= 29;
    }

    // Decodes one UTF-8 character of up to three bytes; four-byte forms are refused, as they do
    // not fit one char16_t. 0xE2 0x82 0xAC builds 0x2, then 0x82, then 0x20AC.
    Char ReadChar() {
        int64_t at = static_cast<int64_t>(pos_);
        uint8_t b = ReadU8();
        uint32_t code;
        int more;
        if (b < 0x80) { code = b; more = 0; }
        else if ((b & 0xE0) == 0xC0) { code = b & 0x1F; more = 1; }
        else if ((b & 0xF0) == 0xE0) { code = b & 0x0F; more = 2; }
        else Fail(at, fmt::format("invalid UTF-8 character lead byte 0x{:02x}", b));
        for (int i = 0; i < more; ++i) {
            uint8_t c = ReadU8();
            if ((c & 0xC0) != 0x80) Fail(at, "invalid UTF-8 character");
            code = (code << 6) | (c & 0x3F);
        }
        return Char{static_cast<char16_t>(code)};
    }

    // Reads a record where one value is expected. Returns how many values it stands for
    // (a null run inside an array stands for many).
    int64_t ReadValue(Value& slot, int depth, bool inArray) {
        while (true) {
            int64_t at = static_cast<int64_t>(pos_);
            auto type = static_cast<RecordType>(ReadU8());
            if (depth > options_.maxDepth) Fail(at, fmt::format("nesting deeper than {}", options_.maxDepth));
            switch (type) {
                // A library record can stand in front of the value. It fills no slot, so the loop
                // goes on to the next record.
                case RecordType::BinaryLibrary: ReadLibrary(at, depth); continue;
                case RecordType::MemberPrimitiveTyped: {
                    uint8_t p = ReadU8();
                    if (!IsValidPrimitive(p)) Fail(at, fmt::format("invalid primitive type {}", p));
                    slot = ReadPrimitive(static_cast<PrimitiveType>(p));
                    if (collect_) Note(at, type, depth, fmt::format("{}", PrimitiveTypeName(static_cast<PrimitiveType>(p))));
                    return 1;
                }
                case RecordType::MemberReference: {
                    int32_t id = ReadI32();
                    fixups_.push_back(Fixup{&slot, id, at});
                    if (collect_) Note(at, type, depth, fmt::format("id={}", id));
                    return 1;
                }
                case RecordType::ObjectNull:
                    slot = Value();
                    if (collect_) Note(at, type, depth, "");
                    return 1;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) Fail(at, fmt::format("{} outside an array", RecordTypeName(type)));
                    int64_t n = type == RecordType::ObjectNullMultiple256 ? ReadU8() : ReadCount("null count");
                    // A call has to stand for at least one element, so that ReadArray moves
                    // forward on each pass.
                    if (n == 0) Fail(at, "empty null run");
                    if (collect_) Note(at, type, depth, fmt::format("count={}", n));
                    // Only the first slot is written; the rest of the run keeps the default Values
                    // that ReadArray's resize put there.
                    slot = Value();
                    return n;
                }
                default:
                    if (!IsObjectRecord(type))
                        Fail(at, fmt::format("unexpected record {} ({}) where a value belongs", static_cast<int>(type),
                                             RecordTypeName(type)));
                    slot = ReadObjectRecord(type, at, depth, true);
                    return 1;
            }
        }
    }

    Value ReadArray(RecordType type, int64_t at, int depth) {
        auto arr = std::make_shared<ArrayObject>();
        arrays_.push_back(arr);
        int32_t id = ReadI32();
        uint64_t total = 0;
        if (type == RecordType::BinaryArray) {
            uint8_t shape = ReadU8();
            if (shape > 5) Fail(at, fmt::format("invalid array shape {}", shape));
            arr->shape = static_cast<ArrayShape>(shape);
            int64_t rankAt = static_cast<int64_t>(pos_);
            int32_t rank = ReadI32();
            if (rank < 1 || rank > 32) Fail(rankAt, fmt::format("invalid array rank {}", rank));
            if ((arr->shape == ArrayShape::Single || arr->shape == ArrayShape::Jagged || arr->shape == ArrayShape::SingleOffset ||
                 arr->shape == ArrayShape::JaggedOffset) && rank != 1)
                Fail(rankAt, fmt::format("array of shape {} with rank {}", shape, rank));
            total = 1;
            for (int32_t i = 0; i < rank; ++i) {
                int32_t len = ReadCount("array length");
                arr->lengths.push_back(len);
                total *= static_cast<uint64_t>(len);
                // Tested after each factor so that the product cannot overflow: the stream limit
                // keeps the budget near 2^30 and a length is below 2^31, so total stays far under
                // 2^64. A zero length makes the whole array empty, whatever the other lengths are.
                if (total > elementBudget_) Fail(at, fmt::format("array of {}+ elements is larger than the stream can hold", total));
            }
            // Shapes 3 to 5 carry one lower bound per dimension. A bound may be negative, so
            // ReadCount would be wrong here.
            if (shape >= 3)
                for (int32_t i = 0; i < rank; ++i) arr->lowerBounds.push_back(ReadI32());
            uint8_t kind = ReadU8();
            if (kind > 7) Fail(at, fmt::format("invalid array element type {}", kind));
            arr->elementType = ReadTypeInfo(static_cast<BinaryType>(kind), at);
        } else {
            int32_t len = ReadCount("array length");
            arr->lengths = {len};
            total = static_cast<uint64_t>(len);
            if (type == RecordType::ArraySinglePrimitive) {
                uint8_t p = ReadU8();
                if (!IsValidPrimitive(p)) Fail(at, fmt::format("invalid primitive type {}", p));
                arr->elementType = MemberType::Primitive(static_cast<PrimitiveType>(p));
            } else if (type == RecordType::ArraySingleString) {
                arr->elementType = MemberType::String();
            } else {
                arr->elementType = MemberType::Object();
            }
        }
        // ArraySinglePrimitive stores its element type as Primitive; BinaryArray as Primitive too.
        bool primitive = arr->elementType.binary == BinaryType::Primitive;
        // 1000 Doubles need 8000 bytes, so the claim is tested before any element is allocated.
        // Other element types have no such floor, because one null run can cover many elements;
        // the budget limits those.
        if (primitive && total * PrimitiveSize(arr->elementType.primitive) > size_ - pos_)
            Fail(at, fmt::format("array of {} {} values exceeds the {} bytes that remain", total,
                                 PrimitiveTypeName(arr->elementType.primitive), size_ - pos_));
        SpendElements(total, at);
        if (collect_) Note(at, type, depth, fmt::format("id={} shape={} lengths=[{}] element={}", id, static_cast<int>(arr->shape),
                                          fmt::join(arr->lengths, ","), arr->elementType.Describe()));
        Value v(arr);
        Define(id, at, v);
        // The size is fixed before reading, as for class members, because fixups_ may point at
        // elements.
        arr->elements.resize(total);
        for (uint64_t i = 0; i < total;) {
            if (primitive) {
                arr->elements[i] = ReadPrimitive(arr->elementType.primitive);
                ++i;
                continue;
            }
            int64_t runAt = static_cast<int64_t>(pos_);
            int64_t n = ReadValue(arr->elements[i], depth + 1, true);
            // With 10 elements and i at 3, a run of 4 moves i to 7, while a run of 8 fails because
            // only 7 remain.
            if (static_cast<uint64_t>(n) > total - i)
                Fail(runAt, fmt::format("null run of {} overruns the array's {} remaining elements", n, total - i));
            i += static_cast<uint64_t>(n);
        }
        return v;
    }

    // No cycles, and no chain of objects deeper than the limit. Every object is visited, not only
    // those reachable from the root, so that no cycle survives to leak.
    void CheckGraph(const Value& root) {
        struct Frame {
            const Value* value;
            size_t next;
            int tallest;  // height of the tallest child so far
        };
        std::unordered_map<const void*, int> height;  // -1 while on the path
        height.reserve(classes_.size() + arrays_.size() + 1);
        auto key = [](const Value& v) -> const void* {
            if (auto c = v.TryGet<ClassPtr>()) return c->get();
            if (auto a = v.TryGet<ArrayPtr>()) return a->get();
            return nullptr;
        };
        std::vector<Frame> stack;
        auto visit = [&](const Value& start) {
            auto push = [&](const Value& v) {
                const void* k = key(v);
                if (!k) return;
                auto [it, fresh] = height.emplace(k, -1);
                if (!fresh) {
                    if (it->second < 0) Fail(-1, "reference cycle in the object graph");
                    if (!stack.empty()) stack.back().tallest = std::max(stack.back().tallest, it->second);
                    return;
                }
                stack.push_back(Frame{&v, 0, 0});
            };
            push(start);
            while (!stack.empty()) {
                Frame& f = stack.back();
                const Value* child = nullptr;
                if (auto c = f.value->TryGet<ClassPtr>()) {
                    if (f.next < (*c)->members.size()) child = &(*c)->members[f.next++].value;
                } else if (auto a = f.value->TryGet<ArrayPtr>()) {
                    if (f.next < (*a)->elements.size()) child = &(*a)->elements[f.next++];
                }
                if (child) {
                    push(*child);
                    continue;
                }
                int h = f.tallest + 1;
                if (h > options_.maxDepth + 1) Fail(-1, fmt::format("nesting deeper than {}", options_.maxDepth));
                height[key(*f.value)] = h;
                stack.pop_back();
                if (!stack.empty()) stack.back().tallest = std::max(stack.back().tallest, h);
            }
        };
        visit(root);
        for (auto& c : classes_) visit(Value(c));
        for (auto& a : arrays_) visit(Value(a));
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    ReadOptions options_;
    bool collect_;
    bool ok_ = false;
    uint64_t elementBudget_;
    int32_t rootId_ = 0;
    int64_t rootOffset_ = 0;
    std::unordered_map<int32_t, std::string> libraries_;
    std::unordered_map<int32_t, ClassMeta> metas_;
    std::unordered_map<int32_t, Value> objects_;
    std::vector<Fixup> fixups_;
    // Together with arrays_ this holds every object made, so CheckGraph and the destructor also
    // reach those that the root does not.
    std::vector<ClassPtr> classes_;
    std::vector<ArrayPtr> arrays_;
    std::vector<RawRecord> records_;
};

}  // namespace

namespace {
// Has to run before the parse, since the overflow bound in ReadArray relies on this limit. A
// stream of exactly MaxStreamBytes passes. The error carries no offset, as no single byte is at
// fault.
void CheckSize(std::span<const uint8_t> bytes) {
    if (bytes.size() > NrbfReader::MaxStreamBytes)
        throw NrbfError("the stream is " + std::to_string(bytes.size()) + " bytes, more than the " +
                        std::to_string(NrbfReader::MaxStreamBytes) + " a save may have");
}
}  // namespace

Value NrbfReader::Read(std::span<const uint8_t> bytes, const ReadOptions& options) {
    CheckSize(bytes);
    Parser p(bytes, options, false);
    return p.Run();
}

// The graph is built and checked in full and then dropped, so a faulty stream throws and yields no
// partial list.
std::vector<RawRecord> NrbfReader::ListRecords(std::span<const uint8_t> bytes, const ReadOptions& options) {
    CheckSize(bytes);
    Parser p(bytes, options, true);
    p.Run();
    return p.TakeRecords();
}

}  // namespace engine::nrbf
