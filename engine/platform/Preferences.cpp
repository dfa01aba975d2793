/*
 * Sends each static call to the current PreferenceStore, kept in one mutex-guarded holder. Store()
 * copies the shared pointer under the lock and the call runs on that copy, so a store swapped out
 * by SetStore lives until calls in progress on it finish. Changes stay pending in the store until
 * Save, Close or an application hook runs.
 */
#include "engine/platform/Preferences.h"

#include <mutex>

#include "engine/platform/DataFolder.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace engine {
namespace {

struct Holder {
    std::mutex mutex;
    // Never null: it starts as a memory store and SetStore replaces null with a new one, which is
    // why callers use Store() without a check.
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
};

Holder& State() {
    static Holder holder;
    return holder;
}

}  // namespace

void Preferences::SetStore(std::shared_ptr<PreferenceStore> store) {
    if (!store) store = std::make_shared<PreferenceStore>();
    auto& h = State();
    std::lock_guard lock(h.mutex);
    h.store = std::move(store);
}

std::shared_ptr<PreferenceStore> Preferences::Store() {
    auto& h = State();
    std::lock_guard lock(h.mutex);
    return h.store;
}

void Preferences::Open(const std::filesystem::path& file) {
    SetStore(std::shared_ptr<PreferenceStore>(SqlitePreferenceStore::Open(file)));
}

void Preferences::OpenInDataFolder() {
    DataFolder::Ensure();
    Open(DataFolder::File(FileName));
}

void Preferences::UseMemory() { SetStore(nullptr); }

// Saves first, because SetStore drops the old store without saving it.
void Preferences::Close() {
    Store()->Save();
    SetStore(nullptr);
}

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) { return Store()->GetInt(key, defaultValue); }
float Preferences::GetFloat(const std::string& key, float defaultValue) { return Store()->GetFloat(key, defaultValue); }
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Store()->GetString(key, defaultValue);
}
void Preferences::SetInt(const std::string& key, int32_t value) { Store()->SetInt(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Store()->SetFloat(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Store()->SetString(key, value); }
bool Preferences::HasKey(const std::string& key) { return Store()->HasKey(key); }
void Preferences::DeleteKey(const std::string& key) { Store()->DeleteKey(key); }
void Preferences::DeleteAll() { Store()->DeleteAll(); }
bool Preferences::Save() { return Store()->Save(); }

void Preferences::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void Preferences::OnApplicationQuit() { Save(); }

}  // namespace engine
