#pragma once
// The codes of the MS-NRBF binary object-graph format: record types, member
// kinds and primitive types, and the library names the game writes.
#include <cstdint>
#include <string_view>

namespace engine::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,  // not a primitive (used as "no primitive" in member types)
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class ArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The runtime's core library: types in it are "system classes" without a library record.
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// The library that holds the game's own record types.
inline constexpr std::string_view kGameLibrary =
    "Saurpark, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string_view RecordTypeName(RecordType type);
std::string_view BinaryTypeName(BinaryType type);
std::string_view PrimitiveTypeName(PrimitiveType type);
bool IsValidPrimitive(uint8_t code);  // a code that may appear as a value's type

}  // namespace engine::nrbf
