#pragma once
// ProgressJournal: keeps the cash and the park in agreement across a kill.
//
// Money moves between the preference store (the cash) and the save file (the
// coins on a pile, a starting coin picked up, what a spot has been paid, an
// upgrade level) and the two files are written at different times, so a kill
// between them would leave a coin both in the cash and on the ground, or a
// payment both in a spot and in the cash. The journal is the one write that
// holds both: each record is what a full save and a preference flush would
// write at one instant (the save's entities that differ from the save file,
// and the preference changes not yet flushed). Records are appended to
// "progress.journal" in the data folder, at most one per commit interval and
// only when something changed, with one fdatasync each.
//
// Order of writes, so that a kill anywhere leaves a state the game was in:
//  - every preference flush is preceded by a record holding the same changes
//    (the store's save guard), so the preference file is never ahead of the
//    journal;
//  - a full save writes a record, then the save file, then the preferences,
//    and only then empties the journal;
//  - at start the last complete record, if any, is folded into the save map
//    and the preference store, both are written, and the journal is emptied.
// A torn last record is ignored: the one before it is a complete earlier state.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "engine/serial/NrbfValue.h"
#include "engine/serial/StringMap.h"

namespace engine {
class JournalFile;
}

namespace game {

class ProgressJournal {
public:
    static constexpr const char* FileName = "progress.journal";
    // Game seconds between two records at most: a kill takes back at most
    // this much play, cash and park together.
    static constexpr double CommitInterval = 0.5;

    // Entity id -> the entity's state, for every loaded entity.
    using Entities = std::vector<std::pair<std::string, engine::nrbf::Value>>;

    // What one record says.
    struct Record {
        bool prefsCleared = false;
        std::vector<std::pair<std::string, std::optional<engine::PreferenceStore::Value>>> prefs;
        engine::nrbf::StringMap entities;
    };

    static std::filesystem::path Path();
    // The record's bytes, and back (throws engine::nrbf::NrbfError).
    static std::string Encode(const Record& record);
    static Record Decode(const std::string& bytes);
    // The last complete record of a journal file, or nothing (throws
    // engine::FileError when it cannot be read, NrbfError when it does not decode).
    static std::optional<Record> ReadLast(const std::filesystem::path& file);

    // Whether a journal is keeping the cash now: the cash then reaches the
    // disk with its next record instead of through a flush of its own.
    static bool Active();

    // Held while one half of a change of money is done and the other not yet
    // (a spot paid and the cash not yet lowered, say): a preference flush
    // asked for meanwhile (and the record before it) waits for the end of
    // the hold, so no record ever holds half a change.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    // capture: the loaded entities' states at this instant.
    explicit ProgressJournal(std::function<Entities()> capture);
    ~ProgressJournal();
    ProgressJournal(const ProgressJournal&) = delete;
    ProgressJournal& operator=(const ProgressJournal&) = delete;

    // Start-up, with the save file's map: a journal left behind is folded into
    // `save` and into the preference store (not yet written). Returns whether
    // there was one. Throws when the journal cannot be read; it is then left
    // as it is and the journal stays off.
    bool Recover(engine::nrbf::StringMap& save);
    // The save file holds `save` now (read at start or just written). With
    // preferencesWritten the preference store is on the disk too and the
    // journal is emptied.
    void Saved(const engine::nrbf::StringMap& save, bool preferencesWritten);
    // Appends a record when the live entities or the pending preferences
    // differ from what the last record said. `live` defaults to a fresh
    // capture. False when nothing needed writing or the write failed.
    bool Commit();
    bool Commit(const Entities& live);
    // Commits when the commit interval has passed since the last one (game time).
    void Tick(double now);
    // Stops writing (the game is going, or the journal cannot be trusted).
    void Stop();

    int Records() const { return records_; }

private:
    Record Candidate(const Entities& live) const;
    bool SameAsLast(const Record& r) const;

    std::function<Entities()> capture_;
    std::unique_ptr<engine::JournalFile> file_;
    engine::nrbf::StringMap base_;  // what the save file holds
    std::optional<Record> last_;    // the last record written since the journal was emptied
    double lastCommit_ = -1.0e9;
    bool on_ = false;
    bool failed_ = false;
    int records_ = 0;
};

}  // namespace game
