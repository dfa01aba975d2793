// Every file of the reader's corpus: streams written by the reference runtime
// are written back byte for byte; any stream read is written, read back equal
// and written again identically.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

using namespace engine::nrbf;
namespace fs = std::filesystem;

TEST(NrbfCorpus, EveryFileRoundTrips) {
    fs::path dir = fs::path(SAURPARK_SOURCE_DIR) / "tests/fixtures/nrbf-corpus";
    int reference = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream f(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
        Value v;
        try {
            v = NrbfReader::Read(bytes);
        } catch (const NrbfError&) {
            EXPECT_FALSE(name.starts_with("reference-")) << "the reference runtime's file is refused";
            continue;
        }
        std::vector<uint8_t> written = NrbfWriter::Write(v);
        if (name.starts_with("reference-")) {
            ++reference;
            EXPECT_TRUE(written == bytes) << "laid out differently from the reference runtime";
        }
        Value again = NrbfReader::Read(written);
        EXPECT_TRUE(again.Equals(v));
        EXPECT_TRUE(NrbfWriter::Write(again) == written);
    }
    EXPECT_GE(reference, 10);
}
