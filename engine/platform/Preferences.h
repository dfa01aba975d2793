#pragma once
// Static access to the game's preference store, as game code wants it:
// Preferences::GetInt("Cash", 0), SetInt, HasKey, DeleteKey, DeleteAll, Save.
// The store behind it is swappable: Open() for the SQLite file in the data
// folder, UseMemory() for tests. Until one is chosen an in-memory store serves.
// Unsaved changes are written by the pause and quit hooks, which the game
// frame calls.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/PreferenceStore.h"

namespace engine {

class Preferences {
public:
    static constexpr const char* FileName = "preferences.sqlite";

    // Opens (or creates) the SQLite store; see SqlitePreferenceStore::Open for
    // what happens to a file that cannot be read.
    static void Open(const std::filesystem::path& file);
    // Opens FileName in the data folder, creating the folder if needed.
    static void OpenInDataFolder();
    static void UseMemory();
    static void SetStore(std::shared_ptr<PreferenceStore> store);
    static std::shared_ptr<PreferenceStore> Store();
    // Saves and lets go of the store; an in-memory one takes its place.
    static void Close();

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Save();

    // Application hooks: pending changes are written when the application is
    // paused and when it quits.
    static void OnApplicationPause(bool paused);
    static void OnApplicationQuit();
};

}  // namespace engine
