// The journal file: records appended one after another, the last complete
// one read back, whatever a kill in the middle of an append left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/JournalFile.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::JournalFile;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class JournalFileTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    fs::path file = folder / "progress.journal";
};

TEST_F(JournalFileTest, TheLastCompleteRecordIsReadBack) {
    EXPECT_FALSE(JournalFile::ReadLast(file)) << "no file, no record";
    JournalFile journal(file);
    journal.Append("first");
    journal.Append(std::string("second\0with a zero", 18));
    EXPECT_EQ(JournalFile::ReadLast(file), std::string("second\0with a zero", 18));
    EXPECT_EQ(journal.Appends(), 2);
    journal.Clear();
    EXPECT_FALSE(fs::exists(file)) << "emptied means gone";
    EXPECT_FALSE(JournalFile::ReadLast(file));
    journal.Append("after");
    EXPECT_EQ(JournalFile::ReadLast(file), "after");
}

// A kill in the middle of an append leaves any prefix of the new record (or
// bytes that never became one): the record before it is what counts, and
// the next append after a restart is read again.
TEST_F(JournalFileTest, ARecordCutShortAtAnyByteLeavesThePreviousOne) {
    {
        JournalFile journal(file);
        journal.Append("kept");
    }
    const std::string whole = Bytes(file);
    {
        JournalFile journal(file);
        journal.Append("the record a kill cut short");
    }
    const std::string longer = Bytes(file);
    for (size_t cut = whole.size(); cut < longer.size(); ++cut) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
        WriteBytes(file, longer.substr(0, cut));
        EXPECT_EQ(JournalFile::ReadLast(file), "kept");
        EXPECT_EQ(JournalFile::TornBytes(file), cut - whole.size());
    }
    struct Case {
        const char* what;
        std::string tail;
    } damaged[] = {
        {"a flipped byte in the payload", [&] { std::string b = longer; b.back() ^= 0x20; return b.substr(whole.size()); }()},
        {"zeros where a record would start", std::string(64, '\0')},
        {"a length beyond the file", std::string("SPJR\xff\xff\xff\x0f\0\0\0\0", 12)},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, whole + c.tail);
        EXPECT_EQ(JournalFile::ReadLast(file), "kept");
        JournalFile journal(file);
        journal.Append("next");
        EXPECT_EQ(JournalFile::ReadLast(file), "next") << "the torn tail is cut off before the next append";
        EXPECT_EQ(JournalFile::TornBytes(file), 0u);
    }
}

TEST_F(JournalFileTest, AFilePastItsLimitIsRewrittenWithTheLastRecordAlone) {
    JournalFile journal(file, 200);
    for (int i = 0; i < 20; ++i) journal.Append(std::string(40, static_cast<char>('a' + i)));
    EXPECT_LE(fs::file_size(file), 200u);
    EXPECT_EQ(JournalFile::ReadLast(file), std::string(40, static_cast<char>('a' + 19)));
    EXPECT_EQ(journal.Appends(), 20);
}

}  // namespace
