#pragma once
// A copy of the demo park whose first park counts the given species as housed
// (an enclosure for each already bought), for sim tests that tame a dinosaur
// within seconds of a fresh start rather than buying its pen first. The copy
// lives in `dir`/content and goes when the object does.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace testsupport {

class HousedSpecies {
public:
    HousedSpecies(const std::filesystem::path& dir, const std::set<std::string>& housed) : dir_(dir / "content") {
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(std::filesystem::path(SAURPARK_SOURCE_DIR) / "content", dir_,
                              std::filesystem::copy_options::recursive);
        // The first park's own species, then any other housed one.
        std::set<std::string> species = {"Stegosaurus", "Triceratops", "TRex"};
        species.insert(housed.begin(), housed.end());
        std::string list;
        for (const std::string& s : species)
            list += std::string(list.empty() ? "" : ", ") + "{\"type\": \"" + s + "\", \"isPurchased\": " +
                    (housed.count(s) ? "true" : "false") + "}";
        std::ofstream(dir_ / "data/park/Level0Enclosures.json", std::ios::trunc)
            << "{\"type\": \"EnclosurePurchaseDataSO\", \"enclosurePurchaseDatas\": [" << list << "]}";
    }
    ~HousedSpecies() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    HousedSpecies(const HousedSpecies&) = delete;
    HousedSpecies& operator=(const HousedSpecies&) = delete;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace testsupport
