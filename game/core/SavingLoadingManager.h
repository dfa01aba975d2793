#pragma once
// SavingLoadingManager: the save file and the records in memory.
//
// Every saveable object's records live in stateFile (entity identifier ->
// entity state) while the game runs; objects capture themselves into it when
// they change and restore themselves from it when they are created. A full
// save (Save) starts from the file's content, so records of levels that are
// not loaded survive, adds every loaded entity's fresh state, keeps the
// previous file as the backup and writes the new one.
//
// The files, in the data folder: "save.txt", its backup "save.bak", and
// "save.temp" while a newer backup is being promoted.
//
// Safety (nothing is ever deleted but by ClearSaves):
//  - The save file is written beside itself and renamed into place (so is the
//    backup), so a crash while saving leaves the old or the new complete file.
//  - A backup newer than the save file and different from it (only an outside
//    copy or restore makes one) replaces it if it reads; the replaced save is
//    kept as "save.txt.replaced-<time>" and a warning names both. A newer
//    backup with the same bytes is a save cut short after the backup was
//    written: the save file stands, with nothing said or moved.
//  - A save file that cannot be read, with a readable backup: the unreadable
//    file is kept aside, the backup takes its place and an error names the file.
//    Anything that is not a regular file (a folder, a device, a broken link)
//    counts as unreadable, and so does a file larger than a save can be.
//  - Neither can be read: both are kept aside under new names, an error is
//    logged, the game starts from an empty map and later saves write a fresh file.
//  - A backup about to be replaced that does not read is kept aside first, and
//    a backup that cannot be written is logged without stopping the save.
//
// Between full saves the progress journal (ProgressJournal) keeps the cash
// and the loaded entities in agreement: it commits at most every half second
// of play while something changed, before every preference flush and before
// every full save; a journal left by a kill is folded in at start.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serial/StringMap.h"

namespace game {

class ProgressJournal;
class SaveableEntity;

class SavingLoadingManager : public engine::Component {
public:
    static SavingLoadingManager* Instance();

    // entity Id -> entity state map.
    engine::nrbf::StringMap stateFile;

    static std::filesystem::path SavePath();
    static std::filesystem::path BackupPath();
    static std::filesystem::path TempPath();

    // A full save. Throws engine::FileError when the file cannot be written
    // (the backup written just before still holds the previous file).
    void Save();
    // Save, with a failure logged instead of thrown (application events, buttons).
    bool SaveLogged();
    // Reads the file into stateFile and restores every loaded entity from it.
    void Load();
    // Memory only: stateFile[entity.Id] = the entity's fresh state.
    void CaptureStateObject(const SaveableEntity& entity);
    // Restores the entity from stateFile if it has a record there.
    void RestoreStateObject(SaveableEntity& entity);
    // Restores only this component of the entity (its siblings take their
    // own records when they are set up): true when it took a record. A record
    // that does not fit is logged and kept by the entity (SaveableEntity).
    bool RestoreStateObject(SaveableEntity& entity, engine::Component& component);
    // Deletes the save and backup files and every stored preference.
    void ClearSaves();

    // The journal of progress since the last full save (null before Awake).
    ProgressJournal* Journal() const { return journal_.get(); }

    SavingLoadingManager();
    SavingLoadingManager(const SavingLoadingManager& other);
    ~SavingLoadingManager() override;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::nrbf::StringMap LoadFile();
    void SaveFile(const engine::nrbf::StringMap& state);
    // Every loaded entity's fresh state, by identifier, as a full save takes them.
    std::vector<std::pair<std::string, engine::nrbf::Value>> CaptureLive();
    void RestoreState(const engine::nrbf::StringMap& state);
    void StartJournal();

    std::unique_ptr<ProgressJournal> journal_;
};

}  // namespace game
