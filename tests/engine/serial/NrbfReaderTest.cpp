// The reader refuses broken streams with the offset and the reason, and never
// crashes, hangs or allocates beyond what the stream could describe.
#include <gtest/gtest.h>

#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/StringMap.h"
#include "engine/serial/TestRecords.h"

using namespace engine::nrbf;

namespace {

// Builds a stream by hand, byte by byte. The methods return the object itself so that calls chain,
// and the finished bytes are taken from b.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(uint8_t v) { b.push_back(v); return *this; }
    Bytes& I32(int32_t v) {
        // Writes the low byte first, as the format requires: 1000000 is 0x000F4240 and becomes 40
        // 42 0F 00. The cast to unsigned keeps the sign bit of negative values out of the shift.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Writes the length as one byte, which holds for strings of up to 127 bytes. The format stores
    // lengths in groups of seven bits, and a set high bit would announce a further length byte.
    Bytes& Str(const std::string& s) {
        U8(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Record type 0, the root id, a header id of -1 and version 1.0 make 1 + 4 × 4 = 17 bytes, so
    // the first record after the header starts at offset 17. That number recurs in the expected
    // offsets below.
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& End() { return U8(11); }
};

// A map within a map, holding class records, lists and an array of records, so that the truncation
// and corruption tests pass through many kinds of record.
std::vector<uint8_t> SampleSave() {
    StringMap entity;
    entity.Set("TilePurchase", ToRecord(testrec::TileSave{true, 40}));
    entity.Set("PassiveIncomeData", ToRecord(testrec::IncomeSave{{{"0", 3.5f}}}));
    entity.Set("PassiveIncomeTimerManager", ToRecord(testrec::TimersSave{{"0"}}));
    entity.Set("CollectionManager", ToArray(std::vector<testrec::CaptureData>{{testrec::Species::Kentrosaurus, true}}));
    StringMap root;
    root.Set("2f0c7e9a-1111-4a4a-9b9b-0123456789ab", entity.ToValue());
    return NrbfWriter::Write(root.ToValue());
}

// The default offset of -2 means that the position is not checked. It cannot be -1, because that
// is a value an error may really carry, as the cycle case shows.
void ExpectError(const std::vector<uint8_t>& bytes, const std::string& reasonPart, int64_t offset = -2) {
    try {
        NrbfReader::Read(bytes);
        ADD_FAILURE() << "read succeeded; expected: " << reasonPart;
    } catch (const NrbfError& e) {
        EXPECT_NE(e.Reason().find(reasonPart), std::string::npos) << e.what();
        if (offset != -2) {
            EXPECT_EQ(e.Offset(), offset) << e.what();
        }
    }
}

TEST(NrbfReader, EveryTruncationIsAnError) {
    std::vector<uint8_t> full = SampleSave();
    ASSERT_NO_THROW(NrbfReader::Read(full));
    // Runs from the empty stream to the one lacking just its last byte. Even that one is refused,
    // since the message end record is missing.
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + n);
        EXPECT_THROW(NrbfReader::Read(cut), NrbfError) << "prefix of " << n << " bytes";
    }
}

TEST(NrbfReader, EverySingleByteCorruptionIsReadOrRefused) {
    std::vector<uint8_t> full = SampleSave();
    for (size_t i = 0; i < full.size(); ++i)
        for (uint8_t x : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::vector<uint8_t> bad = full;
            // The values flip no bit, the lowest, the low seven, the highest and all eight. A
            // changed stream may still be readable, so success is accepted; an exception of
            // another type would escape the catch and fail the test.
            bad[i] ^= x;
            try {
                NrbfReader::Read(bad);
            } catch (const NrbfError&) {
            }
        }
}

// The offset is where the error is reported, which may be the start of the record or the field
// inside it.
struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
    int64_t offset;
};

TEST(NrbfReader, MalformedStreams) {
    // Offsets can be counted from the 17 header bytes. For the bad boolean: type at 17, id at 18,
    // the name T at 22 and 23, member count at 24, the name b at 28 and 29, its two type codes at
    // 30 and 31, and the value 2 at 32. The huge array of objects fills itself with one null run
    // of exactly its declared length, so the run is consistent and the size bound has to refuse
    // it. A cycle shows up among the resolved references and carries -1 instead of a position.
    const std::vector<BadCase> cases = {
        {"not a header", Bytes().U8(4).b, "not an NRBF stream", 0},
        {"wrong version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).b, "unsupported format version 2.0", 0},
        {"unknown record", Bytes().Header().U8(99).b, "unexpected record 99", 17},
        {"method call", Bytes().Header().U8(21).b, "unexpected record 21 (MethodCall)", 17},
        {"reference at top level", Bytes().Header().U8(9).I32(1).b, "unexpected record 9", 17},
        {"string beyond the end", Bytes().Header().U8(6).I32(1).U8(50).U8('a').End().b,
         "string length 50 exceeds", 22},
        {"string length prefix too long", Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).b,
         "length prefix out of range", 22},
        {"array beyond the end", Bytes().Header().U8(15).I32(1).I32(1000000).U8(8).End().b,
         "array of 1000000 Int32 values exceeds", 17},
        {"huge array of objects", Bytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().b,
         "larger than the stream can hold", 17},
        {"negative length", Bytes().Header().U8(17).I32(1).I32(-1).End().b, "negative array length", 22},
        {"undefined reference",
         Bytes().Header().U8(16).I32(1).I32(1).U8(9).I32(42).End().b, "reference to undefined object id 42", 26},
        {"undefined root", Bytes().Header(5).U8(6).I32(1).Str("x").End().b, "root object id 5 is not defined", 1},
        {"duplicate id", Bytes().Header().U8(6).I32(1).Str("x").U8(6).I32(1).Str("y").End().b,
         "object id 1 defined twice", 24},
        {"undefined metadata", Bytes().Header().U8(1).I32(1).I32(7).End().b, "class metadata id 7 is not defined", 22},
        {"undefined library",
         Bytes().Header().U8(5).I32(1).Str("T").I32(0).I32(3).End().b, "undefined library id 3", 28},
        {"bad boolean",
         Bytes().Header().U8(4).I32(1).Str("T").I32(1).Str("b").U8(0).U8(1).U8(2).End().b, "invalid boolean 2", 32},
        {"bad primitive code", Bytes().Header().U8(15).I32(1).I32(1).U8(4).End().b, "invalid primitive type 4", 17},
        {"null run outside an array",
         Bytes().Header().U8(4).I32(1).Str("T").I32(1).Str("o").U8(2).U8(13).U8(2).End().b, "outside an array", 31},
        {"null run past the end of the array",
         Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End().b, "null run of 3 overruns", 26},
        {"trailing bytes", Bytes().Header().U8(6).I32(1).Str("x").End().U8(0).b, "1 bytes after the message end", 25},
        {"cycle",
         Bytes().Header().U8(16).I32(1).I32(1).U8(9).I32(1).End().b, "reference cycle", -1},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectError(c.bytes, c.reason, c.offset);
    }
}

TEST(NrbfReader, NestingDeeperThanTheLimitIsRefused) {
    // A chain of object arrays, each holding a reference to the next.
    auto chain = [](int links) {
        Bytes b;
        b.Header();
        // The arrays lie side by side in the stream, and element i points forward to id i + 1; the
        // last holds a null. The depth therefore arises when references are followed, not while
        // bytes are read. 60 links stay within the limit of 64, and 200 do not.
        for (int i = 1; i <= links; ++i) {
            b.U8(16).I32(i).I32(1);
            if (i < links) b.U8(9).I32(i + 1);
            else b.U8(10);
        }
        return b.End().b;
    };
    EXPECT_NO_THROW(NrbfReader::Read(chain(60)));
    ExpectError(chain(200), "nesting deeper than 64");
    // Inline structs nest in the stream itself.
    Bytes inl;
    inl.Header();
    inl.U8(4).I32(1).Str("S").I32(1).Str("s").U8(2);
    // Record type 1 reuses the class layout of id 1, and each such record is the value of the
    // previous one's single member. The innermost member gets no value before the end record, so
    // the depth limit has to trip first.
    for (int i = 2; i < 200; ++i) inl.U8(1).I32(-i).I32(1);
    ExpectError(inl.End().b, "nesting deeper than 64");
}

TEST(NrbfReader, ListsRecordsInStreamOrder) {
    auto records = NrbfReader::ListRecords(SampleSave());
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records.front().type, RecordType::SerializedStreamHeader);
    EXPECT_EQ(records[1].type, RecordType::SystemClassWithMembersAndTypes);
    EXPECT_EQ(records.back().type, RecordType::MessageEnd);
    // Strictly rising offsets mean that no record is listed twice or out of place.
    for (size_t i = 1; i < records.size(); ++i) EXPECT_GT(records[i].offset, records[i - 1].offset);
}

TEST(NrbfRecords, WrongRecordsAreRefusedWithThePath) {
    StringMap entity;
    entity.Set("TilePurchase", ToRecord(testrec::TileSave{true, 5}));
    // The round trip makes the records come from a stream, where the class is known by the name
    // stored in it, and not straight from ToRecord.
    Value read = NrbfReader::Read(NrbfWriter::Write(entity.ToValue()));
    StringMap map = StringMap::FromValue(read);
    const Value& tile = map.At("TilePurchase");
    EXPECT_TRUE(IsRecord<testrec::TileSave>(tile));
    try {
        FromRecord<testrec::ChestSave>(tile);
        ADD_FAILURE();
    } catch (const NrbfError& e) {
        EXPECT_STREQ(e.what(), "RewardChest+SaveData: expected RewardChest+SaveData, found TilePurchase+SaveData");
    }
    // Same name, member of another kind.
    auto forged = std::make_shared<ClassObject>("TilePurchase+SaveData", std::string(kGameLibrary), true);
    // The first member should be a Boolean. The error names class and member, so a bad field can
    // be located inside a large save.
    forged->Add("isPurchased", MemberType::Primitive(PrimitiveType::Int32), Value(int32_t{1}));
    forged->Add("currentCost", MemberType::Primitive(PrimitiveType::Int32), Value(int32_t{1}));
    try {
        FromRecord<testrec::TileSave>(Value(forged));
        ADD_FAILURE();
    } catch (const NrbfError& e) {
        EXPECT_STREQ(e.what(), "TilePurchase+SaveData.isPurchased: expected Boolean, found Int32");
    }
    forged->members.pop_back();
    EXPECT_THROW(FromRecord<testrec::TileSave>(Value(forged)), NrbfError);
    // The same object is neither a map nor an array, and both conversions must refuse it by
    // throwing.
    EXPECT_THROW(StringMap::FromValue(Value(forged)), NrbfError);
    EXPECT_THROW(FromArray<testrec::CaptureData>(Value(forged)), NrbfError);
}

TEST(StringMapTest, VersionAndBucketsGrowAsTheRuntimesMap) {
    struct Grow {
        int adds;
        int32_t hashSize;
    };
    // The table grows when it is full, to a prime at or above twice its size: the 4th entry takes
    // 3 to 7, the 8th takes 7 to 17 since 14 is not prime, and the 18th takes 17 to 37. The
    // version goes up by one with each Set.
    for (Grow g : {Grow{0, 0}, {1, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 17}, {18, 37}, {1000, 1931}}) {
        StringMap m;
        for (int i = 0; i < g.adds; ++i) m.Set(std::to_string(i), Value(int32_t{i}));
        EXPECT_EQ(m.HashSize(), g.hashSize) << g.adds;
        EXPECT_EQ(m.Version(), g.adds);
    }
    StringMap m;
    m.Set("a", Value(int32_t{1}));
    // Replacing a value leaves the size alone but still raises the version, so the two numbers
    // part here.
    m.Set("a", Value(int32_t{2}));
    EXPECT_EQ(m.Size(), 1u);
    EXPECT_EQ(m.Version(), 2);
    EXPECT_EQ(m.At("a").Get<int32_t>(), 2);
    // An empty map has no pair array at all.
    EXPECT_EQ(StringMap().ToObject()->members.size(), 3u);
    EXPECT_EQ(m.ToObject()->members.size(), 4u);
}

TEST(StringMapTest, ListsGrowTheirStorageAsTheRuntime) {
    // Storage starts at 4 and doubles when full, so 17 items pass through 4, 8 and 16 to reach 32,
    // while an empty list keeps 0. The item count is checked separately because the spare slots
    // must not come back as items.
    for (auto [n, capacity] : std::vector<std::pair<int, size_t>>{{0, 0}, {1, 4}, {4, 4}, {5, 8}, {17, 32}}) {
        std::vector<Value> items;
        for (int i = 0; i < n; ++i) items.emplace_back(std::to_string(i));
        ClassPtr list = MakeList(MemberType::String(), items);
        EXPECT_EQ(list->At("_items").AsArray()->elements.size(), capacity);
        EXPECT_EQ(ListItems(Value(list)).size(), static_cast<size_t>(n));
    }
    // Empty lists of one item type share one storage array, as the runtime's do.
    EXPECT_EQ(MakeList(MemberType::String(), {})->At("_items").AsArray(),
              MakeList(MemberType::String(), {})->At("_items").AsArray());
}

}  // namespace
