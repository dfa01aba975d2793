// Values survive a write and a read, and a read stream is written back byte for byte.
#include <gtest/gtest.h>

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/StringMap.h"
#include "engine/serial/TestRecords.h"

using namespace engine::nrbf;

namespace {

// Goes through real bytes, so whatever the writer drops or the reader misreads shows up as a
// difference from the input.
Value RoundTrip(const Value& v) { return NrbfReader::Read(NrbfWriter::Write(v)); }

// The type is the one declared for the member, which the writer needs besides the value itself.
struct Case {
    const char* name;
    Value value;
    MemberType type;
};

// The values are chosen to expose narrowing and sign errors: 200 does not fit a signed byte,
// 4000000000 does not fit a signed 32-bit integer. The two characters take two and three bytes in
// UTF-8. The decimal keeps its trailing zeros as text, and the date has its top bit set above the
// ticks, so all 64 bits have to survive.
std::vector<Case> EveryPrimitive() {
    return {
        {"bool", Value(true), MemberType::Primitive(PrimitiveType::Boolean)},
        {"byte", Value(uint8_t{200}), MemberType::Primitive(PrimitiveType::Byte)},
        {"sbyte", Value(int8_t{-100}), MemberType::Primitive(PrimitiveType::SByte)},
        {"char", Value(Char{u'\u00e9'}), MemberType::Primitive(PrimitiveType::Char)},
        {"char3", Value(Char{u'\u20ac'}), MemberType::Primitive(PrimitiveType::Char)},
        {"int16", Value(int16_t{-30000}), MemberType::Primitive(PrimitiveType::Int16)},
        {"int32", Value(int32_t{-2000000000}), MemberType::Primitive(PrimitiveType::Int32)},
        {"int64", Value(int64_t{-9000000000000000000}), MemberType::Primitive(PrimitiveType::Int64)},
        {"uint16", Value(uint16_t{65000}), MemberType::Primitive(PrimitiveType::UInt16)},
        {"uint32", Value(uint32_t{4000000000u}), MemberType::Primitive(PrimitiveType::UInt32)},
        {"uint64", Value(uint64_t{18000000000000000000ull}), MemberType::Primitive(PrimitiveType::UInt64)},
        {"single", Value(1.25f), MemberType::Primitive(PrimitiveType::Single)},
        {"double", Value(-2.5e100), MemberType::Primitive(PrimitiveType::Double)},
        {"decimal", Value(Decimal{"-12.3400"}), MemberType::Primitive(PrimitiveType::Decimal)},
        {"datetime", Value(DateTime{static_cast<int64_t>(0x8000000000000000ull | 638000000000000000ll)}),
         MemberType::Primitive(PrimitiveType::DateTime)},
        {"timespan", Value(TimeSpan{-36000000000}), MemberType::Primitive(PrimitiveType::TimeSpan)},
    };
}

TEST(NrbfRoundTrip, EveryPrimitiveAsTypedMemberAndAsObject) {
    for (const Case& c : EveryPrimitive()) {
        SCOPED_TRACE(c.name);
        auto holder = std::make_shared<ClassObject>("Holder", std::string(kGameLibrary));
        // A typed member's type is declared once with the class and its value follows bare.
        holder->Add("typed", c.type, c.value);
        // Declared as a plain object, the value has to carry its own type in the stream, or the
        // reader could not tell a byte from an integer.
        holder->Add("boxed", MemberType::Object(), c.value);
        holder->Add("array", MemberType::PrimitiveArray(c.type.primitive),
                    Value(ArrayObject::Single(c.type, {c.value, c.value})));
        Value back = RoundTrip(Value(holder));
        EXPECT_TRUE(back.Equals(Value(holder)));
        // Repeats the check on the boxed value alone, where the type information is easiest to
        // lose.
        EXPECT_TRUE(back.AsClass()->At("boxed").Equals(c.value));
    }
}

TEST(NrbfRoundTrip, StringsNullsAndArrayShapes) {
    auto holder = std::make_shared<ClassObject>("Holder", std::string(kGameLibrary));
    holder->Add("text", MemberType::String(), Value("h\xc3\xa9llo"));
    holder->Add("empty", MemberType::String(), Value(""));
    // A null string must come back as null and not as the empty string stored beside it.
    holder->Add("none", MemberType::String(), Value());
    holder->Add("again", MemberType::String(), Value("h\xc3\xa9llo"));
    // 300 is above 127, so the length takes two prefix bytes: the low seven bits with the high bit
    // set, 0xAC, then 0x02.
    holder->Add("long", MemberType::String(), Value(std::string(300, 'x')));
    // Default values are null, so the three entries set below leave runs of different lengths: one
    // null at index 1, 297 from 3 to 299, and 299 from 301 to 599. The long runs exceed 255 and do
    // not fit the null record with a one-byte count, so the one with a 32-bit count is needed.
    std::vector<Value> withNulls(600);
    withNulls[0] = Value("a");
    withNulls[2] = Value("b");
    withNulls[300] = Value(int32_t{7});
    holder->Add("objects", MemberType::ObjectArray(), Value(ArrayObject::Single(MemberType::Object(), withNulls)));
    holder->Add("strings", MemberType::StringArray(),
                Value(ArrayObject::Single(MemberType::String(), {Value("x"), Value(), Value("x")})));
    auto grid = std::make_shared<ArrayObject>();
    grid->shape = ArrayShape::Rectangular;
    grid->lengths = {2, 3};
    grid->elementType = MemberType::Primitive(PrimitiveType::Int32);
    // The elements of a rectangular array stay in one flat list; lengths 2 and 3 call for 2 × 3 =
    // 6 of them.
    for (int i = 0; i < 6; ++i) grid->elements.emplace_back(int32_t{i});
    holder->Add("grid", MemberType::SystemClass("System.Int32[,]"), Value(grid));
    auto offset = std::make_shared<ArrayObject>();
    offset->shape = ArrayShape::SingleOffset;
    offset->lengths = {2};
    // The first element has index 5, so the two strings sit at 5 and 6. The bound must be stored,
    // since the length alone does not reveal it.
    offset->lowerBounds = {5};
    offset->elementType = MemberType::String();
    offset->elements = {Value("p"), Value("q")};
    holder->Add("offset", MemberType::SystemClass("System.String[*]"), Value(offset));
    auto jagged = std::make_shared<ArrayObject>();
    jagged->shape = ArrayShape::Jagged;
    jagged->lengths = {2};
    jagged->elementType = MemberType::PrimitiveArray(PrimitiveType::Byte);
    // One inner array is present and the other is null, so a missing row has to be told apart from
    // an empty one.
    jagged->elements = {Value(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Byte), {Value(uint8_t{1})})), Value()};
    holder->Add("jagged", MemberType::SystemClass("System.Byte[][]"), Value(jagged));

    Value back = RoundTrip(Value(holder));
    // Comparing member by member lets a failure name the shape that was lost.
    for (size_t i = 0; i < holder->members.size(); ++i)
        EXPECT_TRUE(back.AsClass()->members[i].value.Equals(holder->members[i].value)) << holder->members[i].name;
    // A reference into the object that back owns, so back has to outlive it.
    auto& b = *back.AsClass();
    EXPECT_TRUE(b.At("none").IsNull());
    EXPECT_EQ(b.At("grid").AsArray()->lengths, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(b.At("offset").AsArray()->lowerBounds, (std::vector<int32_t>{5}));
    EXPECT_EQ(b.At("jagged").AsArray()->shape, ArrayShape::Jagged);
}

TEST(NrbfRoundTrip, SharedObjectsStayShared) {
    auto shared = std::make_shared<ClassObject>("Shared", std::string(kGameLibrary));
    shared->Add("n", MemberType::Primitive(PrimitiveType::Int32), Value(int32_t{1}));
    auto holder = std::make_shared<ClassObject>("Holder", std::string(kGameLibrary));
    holder->Add("a", MemberType::Object(), Value(shared));
    holder->Add("b", MemberType::Object(), Value(shared));
    Value back = RoundTrip(Value(holder));
    // Compares the pointers, not the contents: two equal copies would pass Equals, yet a change
    // made through one member would no longer show in the other.
    EXPECT_EQ(back.AsClass()->At("a").AsClass(), back.AsClass()->At("b").AsClass());
}

TEST(NrbfRoundTrip, SaveMapOfEveryRecordKindRereadsAndRewritesIdentically) {
    StringMap root;
    for (int e = 0; e < 3; ++e) {
        StringMap entity;
        // The entities differ by index, so a mix-up between them would show. Entity 2 is
        // purchased, since 2 % 2 is 0, and costs 200, the numbers expected further down.
        entity.Set("TilePurchase", ToRecord(testrec::TileSave{e % 2 == 0, 100 * e}));
        entity.Set("PassiveIncomeData", ToRecord(testrec::IncomeSave{{{"0", 1.5f}, {"1", 2.0f}}}));
        entity.Set("PassiveIncomeTimerManager", ToRecord(testrec::TimersSave{{"638000000000000000", "0"}}));
        entity.Set("RewardChest", ToRecord(testrec::ChestSave{true, "0", false, true, false}));
        entity.Set("CollectionManager",
                   ToArray(std::vector<testrec::CaptureData>{{testrec::Species::Stegosaurus, true}, {}}));
        root.Set("entity-" + std::to_string(e), entity.ToValue());
    }
    // A map without entries has no pair array, a layout the filled maps do not exercise. It is
    // also the fourth key counted below.
    root.Set("empty", StringMap().ToValue());
    std::vector<uint8_t> bytes = NrbfWriter::Write(root.ToValue());
    Value read = NrbfReader::Read(bytes);
    // Byte equality is stricter than equal values: it also fixes object ids, record order and the
    // sharing of strings.
    EXPECT_EQ(NrbfWriter::Write(read), bytes);

    StringMap back = StringMap::FromValue(read);
    ASSERT_EQ(back.Size(), 4u);
    StringMap e2 = StringMap::FromValue(back.At("entity-2"));
    auto tile = FromRecord<testrec::TileSave>(e2.At("TilePurchase"));
    EXPECT_TRUE(tile.isPurchased);
    EXPECT_EQ(tile.currentCost, 200);
    // 1.5 is exact in binary, so comparing floats for equality holds here.
    EXPECT_EQ(FromRecord<testrec::IncomeSave>(e2.At("PassiveIncomeData")).data.at("0"), 1.5f);
    EXPECT_EQ(FromRecord<testrec::TimersSave>(e2.At("PassiveIncomeTimerManager")).timers,
              (std::vector<std::string>{"638000000000000000", "0"}));
    auto chest = FromRecord<testrec::ChestSave>(e2.At("RewardChest"));
    EXPECT_TRUE(chest.isRewarded && chest.isStarted && !chest.isFinished);
    auto caught = FromArray<testrec::CaptureData>(e2.At("CollectionManager"));
    // The second element was default-constructed and must still be counted.
    ASSERT_EQ(caught.size(), 2u);
    EXPECT_EQ(caught[0].type, testrec::Species::Stegosaurus);
    EXPECT_TRUE(caught[0].isCatched);
    EXPECT_TRUE(StringMap::FromValue(back.At("empty")).Empty());
}

TEST(NrbfRoundTrip, UnsharedStringsAreWrittenEachTime) {
    StringMap m;
    m.Set("a", Value("same"));
    m.Set("b", Value("same"));
    auto shared = NrbfWriter::Write(m.ToValue());
    // With sharing, the second "same" becomes a reference of 5 bytes, a type and an id; without it
    // the string record of 1 + 4 + 1 + 4 = 10 bytes is written again. Both streams still read back
    // as equal values, because the option changes the layout and not the content.
    auto unshared = NrbfWriter::Write(m.ToValue(), WriteOptions{.shareEqualStrings = false});
    EXPECT_GT(unshared.size(), shared.size());
    EXPECT_TRUE(NrbfReader::Read(unshared).Equals(NrbfReader::Read(shared)));
}

}  // namespace
