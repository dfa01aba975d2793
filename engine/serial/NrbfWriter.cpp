#include "engine/serial/NrbfWriter.h"

#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <unordered_map>
#include <unordered_set>

#include "engine/serial/NrbfError.h"

namespace engine::nrbf {
namespace {

// The library a member's value (or, when null, its declared type) lives in.
std::string_view LibraryOfType(const MemberType& t) {
    return t.binary == BinaryType::Class ? std::string_view(t.library) : kCoreLibrary;
}

// Works from the value's own type when there is one, since an object may come from another library
// than its declared type. A null falls back on the declared type, so a null member can still cause
// a library record to be written.
std::string_view LibraryOfValue(const Value& v, const MemberType& declared) {
    if (auto c = v.TryGet<ClassPtr>()) return (*c)->library;
    if (auto a = v.TryGet<ArrayPtr>()) {
        // An array's type lives where its innermost element type lives.
        return LibraryOfType((*a)->elementType);
    }
    if (v.IsNull()) return LibraryOfType(declared);
    return kCoreLibrary;
}

class Emitter {
public:
    explicit Emitter(const WriteOptions& options) : options_(options) {}

    // Writes header, objects and end marker. The output buffer is moved out at the end and the
    // counters are not reset, so an Emitter serves one run.
    std::vector<uint8_t> Run(const Value& root) {
        if (!root.TryGet<ClassPtr>() && !root.TryGet<ArrayPtr>() && !root.TryGet<std::string>())
            throw NrbfError("the root must be a class, an array or a string, not " +
                            std::string(ValueKindName(root.Kind())));
        bool isNew = false;
        // Passing true gives even a struct root a positive id, which the header can name. As the
        // first lookup it takes number 1.
        int32_t topId = GetId(root, true, isNew);  // the root is always an object of its own, never inline
        U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
        // The header's four integers are the root id, the header id, and the format's major and
        // minor version.
        I32(topId);
        I32(-1);
        I32(1);
        I32(0);
        // Each pass may append further objects, so the loop ends when no object still waits to be
        // written. Cycles end too, because an object is queued only on its first lookup.
        queue_.push_back(Pending{root, topId, true});
        while (!queue_.empty()) {
            Pending p = std::move(queue_.front());
            queue_.pop_front();
            int32_t id = p.id;
            // Objects queued bare (the root, array elements) settle their library when their turn comes.
            if (p.raw) AssemblyId(LibraryOfValue(p.value, MemberType::Object()));
            WriteInstance(p.value, id, 0);
        }
        FlushNulls();
        U8(static_cast<uint8_t>(RecordType::MessageEnd));
        return std::move(out_);
    }

private:
    struct Pending {
        Value value;
        int32_t id;
        bool raw;  // queued as a bare object (array elements, the root), not with its info
    };
    // Metadata of the first record written for a type name. The id is that object's own, negative
    // if it was an inline struct, and later ClassWithId records point to it.
    struct MapInfo {
        int32_t id;
        std::vector<std::string> names;
        std::vector<MemberType> types;
    };

    // --- bytes
    void U8(uint8_t b) { out_.push_back(b); }
    // Copies the value in the machine's byte order, which agrees with the format's little-endian
    // numbers on a little-endian host.
    template <class T>
    void Fixed(T v) {
        size_t at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &v, sizeof(T));
    }
    void I32(int32_t v) { Fixed(v); }
    // The byte length comes first, seven bits at a time from the low end, with the top bit set
    // while more follow. A length of 300 gives 0xAC (44 plus the top bit), then 0x02. The do loop
    // makes an empty string write its single zero byte.
    void Str(std::string_view s) {
        if (s.size() > 0x7FFFFFFF) throw NrbfError("string longer than the format allows");
        uint32_t n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            U8(b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    // A 16-bit unit needs at most three bytes: 0x20AC becomes E2 82 AC.
    void CharUtf8(char16_t c) {
        uint32_t code = c;
        if (code < 0x80) U8(static_cast<uint8_t>(code));
        else if (code < 0x800) {
            U8(static_cast<uint8_t>(0xC0 | (code >> 6)));
            U8(static_cast<uint8_t>(0x80 | (code & 0x3F)));
        } else {
            U8(static_cast<uint8_t>(0xE0 | (code >> 12)));
            U8(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            U8(static_cast<uint8_t>(0x80 | (code & 0x3F)));
        }
    }

    // Writes the bare value without a type code, so a reader depends on the type stated earlier.
    // The kind must therefore match exactly: an Int64 in an Int32 member throws rather than being
    // narrowed, and so does a null.
    void Primitive(const Value& v, PrimitiveType expected, std::string_view where) {
        if (v.Primitive() != expected)
            throw NrbfError(fmt::format("{}: expected {}, found {}", where, PrimitiveTypeName(expected),
                                        ValueKindName(v.Kind())));
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // bool has to be tested before the arithmetic case, which would accept it as well.
                if constexpr (std::is_same_v<T, bool>) U8(x ? 1 : 0);
                else if constexpr (std::is_same_v<T, Char>) CharUtf8(x.code);
                else if constexpr (std::is_same_v<T, Decimal>) Str(x.text);
                else if constexpr (std::is_same_v<T, DateTime>) Fixed(x.raw);
                else if constexpr (std::is_same_v<T, TimeSpan>) Fixed(x.ticks);
                else if constexpr (std::is_arithmetic_v<T>) Fixed(x);
            },
            v.Raw());
    }

    // --- ids, as the runtime's writer hands them out: every lookup of a
    // reference object spends a number, even when the object already has one,
    // unless it is the very object looked up last; structs written inline get
    // the negated next number.
    int32_t GetId(const Value& v, bool assignUniqueToValueType, bool& isNew) {
        isNew = false;
        const void* key = nullptr;
        if (auto c = v.TryGet<ClassPtr>()) {
            // An inline struct spends a number but is not entered in ids_ and leaves previous_
            // alone. If the next number is 7, the result is -7.
            if ((*c)->valueType && !assignUniqueToValueType) return -NextNumber();
            key = c->get();
        } else if (auto a = v.TryGet<ArrayPtr>()) {
            key = a->get();
        } else if (auto s = v.TryGet<std::string>()) {
            if (!options_.shareEqualStrings) {
                int32_t id = NextNumber();
                isNew = true;
                // With no previous key, the lookup that follows cannot be taken for a repeat.
                previous_ = nullptr;
                return id;
            }
            // Equal texts share one set element, whose address stays put when the set grows, so
            // that address can stand for the string.
            key = &*strings_.insert(*s).first;
        }
        // Looking up A, B, A, C gives 1, 2, 1, 4: the second A draws number 3, finds its old id
        // and drops the number. Looking up A, A, C gives 1, 1, 2, because the repeat returns here
        // before drawing.
        if (key && key == previous_) return previousId_;
        int32_t number = NextNumber();
        auto [it, fresh] = ids_.try_emplace(key, number);
        isNew = fresh;
        previous_ = key;
        previousId_ = it->second;
        return it->second;
    }
    // Numbers start at 1 and stop short of overflow, so a negated one is below zero and callers
    // can tell an inline struct by its sign.
    int32_t NextNumber() {
        if (next_ == 0x7FFFFFFF) throw NrbfError("too many objects for one stream");
        return next_++;
    }

    // Returns 0 for the core library or an empty name, which WriteClass reads as a system class.
    // The first request for any other library writes its record on the spot, so it belongs before
    // a record is begun, not inside one.
    int32_t AssemblyId(std::string_view library) {
        if (library.empty() || library == kCoreLibrary) return 0;
        auto it = libraries_.find(std::string(library));
        if (it != libraries_.end()) return it->second;
        int32_t id = NextNumber();
        previous_ = &libraries_;  // a fresh key string in the runtime: nothing else matches it
        previousId_ = id;
        libraries_.emplace(std::string(library), id);
        FlushNulls();
        U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
        I32(id);
        Str(library);
        return id;
    }

    // Adds what the type tag alone leaves open. Strings, objects and arrays of them need nothing
    // more.
    void TypeInfo(const MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(t.primitive)); break;
            case BinaryType::SystemClass: Str(t.className); break;
            case BinaryType::Class:
                Str(t.className);
                I32(AssemblyId(t.library));
                break;
            default: break;
        }
    }

    void WriteInstance(const Value& v, int32_t id, int depth) {
        if (depth > options_.maxDepth) throw NrbfError(fmt::format("nesting deeper than {}", options_.maxDepth));
        // Only a string root arrives here; strings in members and elements are written in place by
        // WriteString.
        if (auto s = v.TryGet<std::string>()) {
            U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
            I32(id);
            Str(*s);
        } else if (auto c = v.TryGet<ClassPtr>()) {
            WriteClass(**c, id, depth);
        } else if (auto a = v.TryGet<ArrayPtr>()) {
            WriteArray(**a, id, depth);
        }
    }

    // The member's type as the stream states it.
    static MemberType StatedType(const Member& m) {
        if (m.type.binary == BinaryType::Object) {
            if (auto c = m.value.TryGet<ClassPtr>(); c && (*c)->customSerialized) {
                const ClassObject& o = **c;
                return o.IsSystemClass() ? MemberType::SystemClass(o.typeName) : MemberType::Class(o.typeName, o.library);
            }
        }
        return m.type;
    }

    void WriteClass(const ClassObject& obj, int32_t id, int depth) {
        // The runtime settles the libraries of the members' types before the record.
        for (const Member& m : obj.members) {
            // Primitive and string members have no library to settle.
            if (m.type.binary == BinaryType::Primitive || m.type.binary == BinaryType::String) continue;
            AssemblyId(LibraryOfValue(m.value, m.type));
        }
        int32_t ownLibrary = AssemblyId(obj.library);
        FlushNulls();
        // Like the runtime's writer, every object of a type after the first
        // refers back to the first one's member list, but only when the
        // member types are the very same: a reader takes the member types of
        // the list referred to, so an object whose member states another
        // record type (a pair read back from a file states its value's type
        // where a new pair states Object) would not read back as written.
        auto it = maps_.find(obj.typeName);
        bool compatible = it != maps_.end() && it->second.names.size() == obj.members.size();
        for (size_t i = 0; compatible && i < obj.members.size(); ++i)
            compatible = it->second.names[i] == obj.members[i].name && it->second.types[i] == obj.members[i].type;
        if (compatible) {
            U8(static_cast<uint8_t>(RecordType::ClassWithId));
            I32(id);
            I32(it->second.id);
        } else {
            // A system class is recognised by library id 0 and ends its metadata without a library
            // id.
            bool system = ownLibrary == 0;
            U8(static_cast<uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes
                                           : RecordType::ClassWithMembersAndTypes));
            I32(id);
            Str(obj.typeName);
            I32(static_cast<int32_t>(obj.members.size()));
            for (const Member& m : obj.members) Str(m.name);
            std::vector<MemberType> stated;
            for (const Member& m : obj.members) stated.push_back(StatedType(m));
            // All type tags come first, then all the extra information, in member order. For an
            // int, a string and a class member that is three tags, then the primitive code,
            // nothing for the string, and the class name with its library id.
            for (const MemberType& t : stated) U8(static_cast<uint8_t>(t.binary));
            for (const MemberType& t : stated) TypeInfo(t);
            if (!system) I32(ownLibrary);
            // The first layout stays. An object of the same type name with different members
            // writes its full metadata each time, and later objects are still compared with the
            // first. The declared types are stored, as those are what the comparison reads.
            if (it == maps_.end()) {
                MapInfo info{id, {}, {}};
                for (const Member& m : obj.members) {
                    info.names.push_back(m.name);
                    info.types.push_back(m.type);
                }
                maps_.emplace(obj.typeName, std::move(info));
            }
        }
        for (const Member& m : obj.members) WriteMember(obj, m, depth);
    }

    void WriteMember(const ClassObject& owner, const Member& m, int depth) {
        auto where = [&] { return owner.typeName + "." + m.name; };
        if (m.type.binary == BinaryType::Primitive) {
            Primitive(m.value, m.type.primitive, where());
            return;
        }
        const Value& v = m.value;
        // Nulls in members are written one by one; only array elements are counted into runs.
        if (v.IsNull()) {
            U8(static_cast<uint8_t>(RecordType::ObjectNull));
            return;
        }
        if (m.type.binary == BinaryType::String && !v.TryGet<std::string>())
            throw NrbfError(fmt::format("{}: expected String, found {}", where(), ValueKindName(v.Kind())));
        if (v.IsPrimitive()) {
            if (m.type.binary != BinaryType::Object)
                throw NrbfError(fmt::format("{}: a {} in a member of type {}", where(), ValueKindName(v.Kind()),
                                            m.type.Describe()));
            // A boxed primitive carries its own type code, since the declared type Object does not
            // tell it.
            U8(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
            U8(static_cast<uint8_t>(v.Primitive()));
            Primitive(v, v.Primitive(), where());
            return;
        }
        if (auto s = v.TryGet<std::string>()) {
            WriteString(*s, v);
            return;
        }
        bool isNew = false;
        // A struct in a member declared as Object is boxed: it gets a positive id and is queued.
        // Under any other declared type it gets a negative id and is written here, inside its
        // owner.
        int32_t id = GetId(v, m.type.binary == BinaryType::Object, isNew);
        if (id < 0) {
            WriteClass(*v.AsClass(), id, depth + 1);
            return;
        }
        // Not raw, because WriteClass settled this value's library before it began the owner's
        // record.
        if (isNew) queue_.push_back(Pending{v, id, false});
        Reference(id);
    }

    // The first occurrence carries the text at the place of use; later ones are references to its
    // id.
    void WriteString(const std::string& s, const Value& v) {
        bool isNew = false;
        int32_t id = GetId(v, false, isNew);
        FlushNulls();
        if (isNew) {
            U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
            I32(id);
            Str(s);
        } else {
            Reference(id);
        }
    }

    void Reference(int32_t id) {
        FlushNulls();
        U8(static_cast<uint8_t>(RecordType::MemberReference));
        I32(id);
    }

    // Has to run before any other record is written among array elements, or the nulls would land
    // after it and shift positions. One null takes a plain record, 2 to 255 a one-byte count, and
    // 256 or more a four-byte count.
    void FlushNulls() {
        if (nulls_ == 0) return;
        int64_t n = nulls_;
        nulls_ = 0;
        if (n == 1) {
            U8(static_cast<uint8_t>(RecordType::ObjectNull));
        } else if (n < 256) {
            U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
            U8(static_cast<uint8_t>(n));
        } else {
            U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
            I32(static_cast<int32_t>(n));
        }
    }

    void WriteArray(const ArrayObject& a, int32_t id, int depth) {
        // Lengths 2 and 3 call for exactly 6 elements. A length of 0 with no elements is valid,
        // but an empty list of lengths is refused.
        uint64_t total = 1;
        for (int32_t len : a.lengths) {
            if (len < 0) throw NrbfError("negative array length");
            total *= static_cast<uint64_t>(len);
        }
        if (a.lengths.empty() || total != a.elements.size())
            throw NrbfError(fmt::format("array lengths give {} elements but it holds {}", total, a.elements.size()));
        // The shape is the array's own; more than one dimension is always rectangular and
        // non-zero lower bounds always need an offset shape.
        bool offset = false;
        for (int32_t b : a.lowerBounds) offset = offset || b != 0;
        ArrayShape shape = a.shape;
        // Rank is settled before bounds. Lengths {2, 3} with bounds {1, 0} and shape Single become
        // Rectangular, then RectangularOffset. In the reverse order SingleOffset would turn into
        // plain Rectangular and the bounds would be lost.
        if (a.lengths.size() > 1 && shape != ArrayShape::Rectangular && shape != ArrayShape::RectangularOffset)
            shape = ArrayShape::Rectangular;
        if (offset && shape == ArrayShape::Single) shape = ArrayShape::SingleOffset;
        if (offset && shape == ArrayShape::Jagged) shape = ArrayShape::JaggedOffset;
        if (offset && shape == ArrayShape::Rectangular) shape = ArrayShape::RectangularOffset;
        // An offset shape writes its bounds even when they are all zero, so one is needed for each
        // dimension.
        bool withBounds = shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
                          shape == ArrayShape::RectangularOffset;
        if (withBounds && a.lowerBounds.size() != a.lengths.size())
            throw NrbfError("array lower bounds do not match its rank");
        const MemberType& et = a.elementType;
        // TypeInfo asks for this library in the middle of the array record. Settling it now means
        // that lookup merely returns the id.
        if (et.binary != BinaryType::Primitive) AssemblyId(LibraryOfType(et));
        FlushNulls();

        // Elements are packed one after another with no record around each.
        if (shape == ArrayShape::Single && et.binary == BinaryType::Primitive) {
            U8(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
            I32(id);
            I32(a.lengths[0]);
            U8(static_cast<uint8_t>(et.primitive));
            for (const Value& e : a.elements) Primitive(e, et.primitive, "array element");
            return;
        }
        if (shape == ArrayShape::Single && et.binary == BinaryType::String) {
            U8(static_cast<uint8_t>(RecordType::ArraySingleString));
            I32(id);
            I32(a.lengths[0]);
        } else if (shape == ArrayShape::Single && et.binary == BinaryType::Object) {
            U8(static_cast<uint8_t>(RecordType::ArraySingleObject));
            I32(id);
            I32(a.lengths[0]);
        } else {
            // The general record spells out shape, rank, lengths, bounds and element type; the
            // short forms above imply all but the length.
            U8(static_cast<uint8_t>(RecordType::BinaryArray));
            I32(id);
            U8(static_cast<uint8_t>(shape));
            I32(static_cast<int32_t>(a.lengths.size()));
            for (int32_t len : a.lengths) I32(len);
            if (withBounds)
                for (int32_t b : a.lowerBounds) I32(b);
            U8(static_cast<uint8_t>(et.binary));
            TypeInfo(et);
        }
        if (total == 0) return;
        for (const Value& e : a.elements) WriteElement(et, e, depth);
        // Nulls at the end of the array have no later element to flush them: for {x, null, null}
        // the run of two is written here.
        FlushNulls();
    }

    void WriteElement(const MemberType& et, const Value& e, int depth) {
        if (et.binary == BinaryType::Primitive) {
            Primitive(e, et.primitive, "array element");
            return;
        }
        if (e.IsNull()) {
            // Only counted; the next element that is not null, or the end of the array, writes the
            // run.
            ++nulls_;
            return;
        }
        if (e.IsPrimitive()) {
            if (et.binary != BinaryType::Object)
                throw NrbfError(fmt::format("array element: a {} in an array of {}", ValueKindName(e.Kind()), et.Describe()));
            FlushNulls();
            U8(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
            U8(static_cast<uint8_t>(e.Primitive()));
            Primitive(e, e.Primitive(), "array element");
            return;
        }
        if (auto s = e.TryGet<std::string>()) {
            WriteString(*s, e);
            return;
        }
        if (et.binary == BinaryType::String)
            throw NrbfError(fmt::format("array element: a {} in an array of String", ValueKindName(e.Kind())));
        bool isNew = false;
        int32_t id = GetId(e, et.binary == BinaryType::Object, isNew);
        if (id < 0) {
            // No flush is needed here, as WriteClass writes pending nulls before its record.
            WriteClass(*e.AsClass(), id, depth + 1);
            return;
        }
        // Raw, because WriteArray settled only the library of the element type, while this object
        // may belong to another. Run settles it when the object is taken from the queue.
        if (isNew) queue_.push_back(Pending{e, id, true});
        Reference(id);
    }

    WriteOptions options_;
    std::vector<uint8_t> out_;
    int32_t next_ = 1;
    const void* previous_ = nullptr;
    int32_t previousId_ = 0;
    // Keyed by address, so the caller's graph must stay alive and unchanged for the whole run.
    std::unordered_map<const void*, int32_t> ids_;
    std::unordered_set<std::string> strings_;  // one object per text
    // Library ids come from the same counter as object ids, so a new library shifts the ids of the
    // objects after it.
    std::unordered_map<std::string, int32_t> libraries_;
    std::unordered_map<std::string, MapInfo> maps_;
    // First in, first out: objects are written in the order in which they were first referred to.
    std::deque<Pending> queue_;
    // Null array elements seen but not yet written.
    int64_t nulls_ = 0;
};

}  // namespace

// Uses a fresh Emitter for each call, so ids start at 1 again and no metadata carries over between
// streams.
std::vector<uint8_t> NrbfWriter::Write(const Value& root, const WriteOptions& options) {
    Emitter e(options);
    return e.Run(root);
}

}  // namespace engine::nrbf
