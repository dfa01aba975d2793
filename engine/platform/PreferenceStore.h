#pragma once
// Integers, floats and strings under string keys, read from memory. Changes
// collect until Save(), which hands them to the back end in one piece; the
// base class keeps them in memory only (tests, or a store that cannot be
// written). A read of a missing key, or of a key holding another type, gives
// the caller's default. Thread safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<int32_t, float, std::string>;
    // What changed since the last successful save: a cleared store, then
    // keys set (a value) or deleted (nullopt).
    struct Changes {
        bool clearAll = false;
        std::map<std::string, std::optional<Value>> keys;
        bool Empty() const { return !clearAll && keys.empty(); }
    };

    PreferenceStore() = default;
    explicit PreferenceStore(std::map<std::string, Value> values) : values_(std::move(values)) {}
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the changes; false (with an error logged) when they could not be
    // written, in which case they stay pending for the next Save.
    bool Save();
    bool HasUnsavedChanges() const;
    std::map<std::string, Value> Snapshot() const;

protected:
    // Writes the changes all or nothing. Called with no lock held, one call at
    // a time.
    virtual bool Flush(const Changes& changes);

private:
    void Put(const std::string& key, Value value);

    mutable std::mutex mutex_;
    std::mutex saveMutex_;
    std::map<std::string, Value> values_;
    Changes pending_;
};

}  // namespace engine
