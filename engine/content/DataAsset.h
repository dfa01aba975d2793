#pragma once
// DataAsset: a shared record of authored values (a level's settings, a
// species' data, a tutorial step) loaded once from its own JSON file and held
// by reference (Ref<SomeAsset>) from components and other assets. The loader
// that read it owns it for as long as the loader lives.
#include <string>

#include "engine/scene/Object.h"

namespace engine {

class DataAsset : public Object {
public:
    DataAsset() = default;
    DataAsset(const DataAsset&) = default;
    ~DataAsset() override = default;

    // The file the asset came from, relative to the content root.
    const std::string& assetPath() const { return assetPath_; }
    // The registered type name ("LevelSO").
    const std::string& typeName() const { return typeName_; }
    std::string DisplayName() const override { return assetPath_.empty() ? typeName_ : assetPath_; }

private:
    friend class ContentLoader;
    std::string assetPath_;
    std::string typeName_;
};

}  // namespace engine
