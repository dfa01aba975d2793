#pragma once
// Integers, floats and strings under string keys, read from memory. Changes
// collect until Save(), which hands them to the back end in one piece; the
// base class keeps them in memory only (tests, or a store that cannot be
// written). A read of a missing key, or of a key holding another type, gives
// the caller's default. Thread safe.
#include <cstdint>
#include <functional>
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

    // A row the back end found but could not read as its type (a 64-bit
    // number under an int key, say): its declared type and its text.
    struct Unreadable {
        std::string type;
        std::string text;
    };

    PreferenceStore() = default;
    explicit PreferenceStore(std::map<std::string, Value> values, std::map<std::string, Unreadable> unreadable = {})
        : values_(std::move(values)), unreadable_(std::move(unreadable)) {}
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    // The value under the key whatever its type, or nothing.
    std::optional<Value> Get(const std::string& key) const;
    // The unreadable row under the key, if the back end found one there and
    // nothing has been stored under the key since.
    std::optional<Unreadable> UnreadableValue(const std::string& key) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the changes; false (with an error logged) when they could not be
    // written, in which case they stay pending for the next Save.
    bool Save();
    bool HasUnsavedChanges() const;
    // What the next Save would write.
    Changes PendingChanges() const;

    // Called at the start of every Save that has something to write, before
    // it is written, on the thread that saves (the game's main thread): the
    // game writes what must reach the disk no later than these changes, or
    // returns false to put the save off (the changes stay pending and Save
    // returns true; the game saves again when it can). Not called again from
    // inside itself.
    using SaveGuard = std::function<bool()>;
    static void SetSaveGuard(SaveGuard guard);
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
    std::map<std::string, Unreadable> unreadable_;
    Changes pending_;
};

}  // namespace engine
