#include "engine/platform/PreferenceStore.h"

namespace engine {

namespace {
template <typename T>
T Read(const std::map<std::string, PreferenceStore::Value>& values, const std::string& key, const T& fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // No conversion takes place: after SetInt("Cash", 5), GetFloat("Cash", 1.5f) gives 1.5.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}
}  // namespace

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    return Read<int32_t>(values_, key, defaultValue);
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    return Read<float>(values_, key, defaultValue);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    return Read<std::string>(values_, key, defaultValue);
}

void PreferenceStore::Put(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    unreadable_.erase(key);
    values_[key] = value;
    pending_.keys[key] = std::move(value);
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

std::optional<PreferenceStore::Value> PreferenceStore::Get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<PreferenceStore::Unreadable> PreferenceStore::UnreadableValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = unreadable_.find(key);
    if (it == unreadable_.end()) return std::nullopt;
    return it->second;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    unreadable_.erase(key);
    values_.erase(key);
    pending_.keys[key] = std::nullopt;
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    unreadable_.clear();
    pending_.keys.clear();
    pending_.clearAll = true;
}

bool PreferenceStore::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return !pending_.Empty();
}

std::map<std::string, PreferenceStore::Value> PreferenceStore::Snapshot() const {
    std::lock_guard lock(mutex_);
    return values_;
}

PreferenceStore::Changes PreferenceStore::PendingChanges() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

namespace {
struct Guard {
    std::mutex mutex;
    PreferenceStore::SaveGuard guard;
};
Guard& SaveGuardState() {
    static Guard g;
    return g;
}
thread_local bool inGuard = false;
}  // namespace

void PreferenceStore::SetSaveGuard(SaveGuard guard) {
    auto& g = SaveGuardState();
    std::lock_guard lock(g.mutex);
    g.guard = std::move(guard);
}

bool PreferenceStore::Save() {
    if (!inGuard && HasUnsavedChanges()) {
        SaveGuard guard;
        {
            auto& g = SaveGuardState();
            std::lock_guard lock(g.mutex);
            guard = g.guard;
        }
        if (guard) {
            inGuard = true;
            bool goOn = true;
            try {
                goOn = guard();
            } catch (...) {
                inGuard = false;
                throw;
            }
            inGuard = false;
            if (!goOn) return true;
        }
    }
    std::lock_guard serial(saveMutex_);
    Changes batch;
    {
        std::lock_guard lock(mutex_);
        if (pending_.Empty()) return true;
        batch = std::move(pending_);
        pending_ = Changes{};
    }
    if (Flush(batch)) return true;
    // Put the batch back under whatever changed meanwhile, so a later Save
    // writes both.
    std::lock_guard lock(mutex_);
    if (!pending_.clearAll) {
        for (auto& [key, value] : pending_.keys) batch.keys[key] = std::move(value);
        pending_ = std::move(batch);
    }
    return false;
}

bool PreferenceStore::Flush(const Changes&) { return true; }

}  // namespace engine
