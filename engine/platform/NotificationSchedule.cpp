/*
 * Keeps channels, scheduled notifications and the ids on display in memory, and mirrors them to a
 * JSON file when one is attached. OpenFile loads that file through ReadFile and Parse. After that
 * the public methods lock mutex_, change contents_ through the Locked helpers and save the whole
 * schedule with WriteLocked. The scheduled list stays sorted by fire time, which both InsertLocked
 * and DeliverDue rely on. DeliverDue moves due entries from the schedule to the displayed ids,
 * where they stay until cancelled or replaced.
 */
#include "engine/platform/NotificationSchedule.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileError.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Fire times may be local or UTC, so they are compared as UTC ticks; raw ticks of mixed kinds
// would sort wrongly.
int64_t Instant(const DateTime& t) { return t.ToUniversalTime().Ticks(); }

// Reading with the place of the problem in the message.
struct Reader {
    const Json& root;

    // The returned reference points into obj and lasts only as long as the parsed document. The
    // where text is the path so far, giving messages such as "$.channels[2].name is missing".
    static const Json& Field(const Json& obj, const std::string& where, const char* key, Json::value_t type) {
        if (!obj.is_object()) throw std::runtime_error(where + " is not an object");
        auto it = obj.find(key);
        if (it == obj.end()) throw std::runtime_error(fmt::format("{}.{} is missing", where, key));
        // The parser stores 5 as unsigned and -5 as signed, so a request for an integer has to
        // accept both.
        bool ok = it->type() == type || (type == Json::value_t::number_integer && it->is_number_unsigned());
        if (!ok) throw std::runtime_error(fmt::format("{}.{} has the wrong type ({})", where, key, it->type_name()));
        return *it;
    }
    static std::string Text(const Json& obj, const std::string& where, const char* key) {
        return Field(obj, where, key, Json::value_t::string).get<std::string>();
    }
    static int Int(const Json& obj, const std::string& where, const char* key) {
        auto v = Field(obj, where, key, Json::value_t::number_integer).get<int64_t>();
        // Read as 64 bits first, so that 3000000000 is refused here and not cut down to fit an
        // int.
        if (v < INT32_MIN || v > INT32_MAX) throw std::runtime_error(fmt::format("{}.{} is out of range", where, key));
        return static_cast<int>(v);
    }
};

// All or nothing: one bad entry rejects the whole text. Problems with the content are thrown as
// std::runtime_error, the type ReadFile and OpenFile catch.
NotificationSchedule::Contents Parse(const std::string& text) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library's parse_error does not derive from std::runtime_error, so without this
        // translation it would slip past those handlers.
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    NotificationSchedule::Contents c;
    c.nextId = Reader::Int(root, "$", "nextId");
    const Json& channels = Reader::Field(root, "$", "channels", Json::value_t::array);
    for (size_t i = 0; i < channels.size(); ++i) {
        std::string where = fmt::format("$.channels[{}]", i);
        NotificationChannel ch;
        ch.id = Reader::Text(channels[i], where, "id");
        ch.name = Reader::Text(channels[i], where, "name");
        ch.description = Reader::Text(channels[i], where, "description");
        ch.importance = static_cast<NotificationImportance>(Reader::Int(channels[i], where, "importance"));
        c.channels.push_back(std::move(ch));
    }
    const Json& scheduled = Reader::Field(root, "$", "scheduled", Json::value_t::array);
    for (size_t i = 0; i < scheduled.size(); ++i) {
        std::string where = fmt::format("$.scheduled[{}]", i);
        const Json& s = scheduled[i];
        ScheduledNotification n;
        n.id = Reader::Int(s, where, "id");
        n.channel = Reader::Text(s, where, "channel");
        n.notification.title = Reader::Text(s, where, "title");
        n.notification.text = Reader::Text(s, where, "text");
        n.notification.smallIcon = Reader::Text(s, where, "smallIcon");
        n.notification.largeIcon = Reader::Text(s, where, "largeIcon");
        n.notification.customData = Reader::Text(s, where, "customData");
        try {
            n.notification.fireTime = DateTime::FromBinaryText(Reader::Text(s, where, "fireTime"));
        } catch (const std::invalid_argument& e) {
            // std::invalid_argument is a logic_error, so it too must be converted to reach the
            // handlers in ReadFile.
            throw std::runtime_error(fmt::format("{}.fireTime: {}", where, e.what()));
        }
        c.scheduled.push_back(std::move(n));
    }
    const Json& displayed = Reader::Field(root, "$", "displayed", Json::value_t::array);
    for (size_t i = 0; i < displayed.size(); ++i) {
        if (!displayed[i].is_number_integer()) throw std::runtime_error(fmt::format("$.displayed[{}] is not a number", i));
        c.displayed.push_back(displayed[i].get<int>());
    }
    // The order in the file is not relied on, since the binary search in InsertLocked and the scan
    // in DeliverDue need sorted entries. The stable sort keeps file order among equal times.
    std::stable_sort(c.scheduled.begin(), c.scheduled.end(), [](const auto& a, const auto& b) {
        return Instant(a.notification.fireTime) < Instant(b.notification.fireTime);
    });
    return c;
}

std::string Serialize(const NotificationSchedule::Contents& c) {
    Json root;
    root["nextId"] = c.nextId;
    root["channels"] = Json::array();
    for (const auto& ch : c.channels) {
        root["channels"].push_back({{"id", ch.id},
                                    {"name", ch.name},
                                    {"description", ch.description},
                                    {"importance", static_cast<int>(ch.importance)}});
    }
    root["scheduled"] = Json::array();
    for (const auto& s : c.scheduled) {
        const Notification& n = s.notification;
        root["scheduled"].push_back({{"id", s.id},
                                     {"channel", s.channel},
                                     {"title", n.title},
                                     {"text", n.text},
                                     {"smallIcon", n.smallIcon},
                                     {"largeIcon", n.largeIcon},
                                     {"fireTime", n.fireTime.ToBinaryText()},
                                     {"fireTimeText", n.fireTime.ToIso8601()},
                                     {"customData", n.customData}});
    }
    root["displayed"] = c.displayed;
    // Invalid UTF-8 in a title or text is replaced. The default would throw an exception that
    // WriteLocked does not catch, as it handles only FileError.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

NotificationSchedule::Contents NotificationSchedule::ReadFile(const std::filesystem::path& file) {
    if (!Files::Exists(file)) {
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) throw std::runtime_error("notification schedule " + file.string() + ": not a file");
        // A missing file is a normal first start and gives default contents, while something other
        // than a regular file is an error.
        return {};
    }
    try {
        return Parse(Files::ReadAll(file));
    } catch (const FileError& e) {
        throw std::runtime_error(std::string("notification schedule: ") + e.what());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("notification schedule " + file.string() + ": " + e.what());
    }
}

std::unique_ptr<NotificationSchedule> NotificationSchedule::OpenFile(const std::filesystem::path& file) {
    auto schedule = std::make_unique<NotificationSchedule>();
    try {
        schedule->contents_ = ReadFile(file);
    } catch (const std::runtime_error& e) {
        try {
            // The failed read assigned nothing, so the contents are still the defaults. Moving the
            // file away keeps the next save from overwriting it.
            auto aside = Files::MoveAside(file);
            Log::Error(fmt::format("{}; starting with an empty schedule, the old file is kept as {}", e.what(),
                                   aside.string()));
        } catch (const FileError& moveError) {
            // Without a place for the old file, run in memory and leave it be.
            Log::Error(fmt::format("{}; it cannot be moved aside ({}), notifications are kept in memory only",
                                   e.what(), moveError.Reason()));
            // Returned with file_ unset, which makes WriteLocked do nothing and leaves the
            // unreadable file untouched.
            return schedule;
        }
    }
    schedule->file_ = file;
    return schedule;
}

// The caller holds mutex_. A failed save is logged and not thrown: the change stands in memory,
// and the next save writes the full contents again.
void NotificationSchedule::WriteLocked() {
    if (!file_) return;
    try {
        Files::WriteAtomically(*file_, Serialize(contents_));
    } catch (const FileError& e) {
        Log::Error(std::string("Notification schedule not saved: ") + e.what());
    }
}

void NotificationSchedule::InsertLocked(ScheduledNotification entry) {
    auto& list = contents_.scheduled;
    const int64_t at = Instant(entry.notification.fireTime);
    // Finds the first entry that fires later, so equal times keep the order in which they were
    // added. With times 10, 20, 30, a new 20 goes in at index 2, behind the existing 20.
    auto pos = std::upper_bound(list.begin(), list.end(), at, [](int64_t t, const ScheduledNotification& s) {
        return t < Instant(s.notification.fireTime);
    });
    list.insert(pos, std::move(entry));
}

// Clears the id from both lists, as it may be waiting or already shown. An unknown id changes
// nothing.
void NotificationSchedule::RemoveLocked(int id) {
    auto& list = contents_.scheduled;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& s) { return s.id == id; }), list.end());
    auto& shown = contents_.displayed;
    shown.erase(std::remove(shown.begin(), shown.end(), id), shown.end());
}

void NotificationSchedule::RegisterChannel(const NotificationChannel& channel) {
    std::lock_guard lock(mutex_);
    auto& list = contents_.channels;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.id == channel.id; });
    // Registering a known id again replaces its details in place and so never adds a second entry.
    if (it != list.end()) *it = channel;
    else list.push_back(channel);
    WriteLocked();
}

void NotificationSchedule::CancelAllDisplayed() {
    std::lock_guard lock(mutex_);
    ++cancelAllCalls_;
    contents_.displayed.clear();
    WriteLocked();
}

int NotificationSchedule::Schedule(const Notification& notification, const std::string& channel) {
    std::lock_guard lock(mutex_);
    // Displayed ids count as taken too, because cancelling a reused one would hit both
    // notifications.
    auto inUse = [this](int id) {
        for (const auto& s : contents_.scheduled) if (s.id == id) return true;
        for (int d : contents_.displayed) if (d == id) return true;
        return false;
    };
    // Starts at the stored id and skips those in use: with nextId 5 and ids 5 and 6 taken, it
    // returns 7 and stores 8. A zero or negative value, which a file may hold, restarts at 1, and
    // so does the step past INT32_MAX, which would otherwise overflow.
    int id = contents_.nextId;
    while (id <= 0 || inUse(id)) id = id == INT32_MAX || id <= 0 ? 1 : id + 1;
    contents_.nextId = id == INT32_MAX ? 1 : id + 1;
    InsertLocked({id, channel, notification});
    WriteLocked();
    return id;
}

void NotificationSchedule::ScheduleWithId(const Notification& notification, const std::string& channel, int id) {
    std::lock_guard lock(mutex_);
    // Removing first keeps the id unique. nextId is left alone here, as Schedule skips ids in use
    // anyway.
    RemoveLocked(id);
    InsertLocked({id, channel, notification});
    WriteLocked();
}

void NotificationSchedule::Cancel(int id) {
    std::lock_guard lock(mutex_);
    RemoveLocked(id);
    WriteLocked();
}

std::vector<ScheduledNotification> NotificationSchedule::DeliverDue(DateTime now) {
    std::lock_guard lock(mutex_);
    const int64_t at = Instant(now);
    std::vector<ScheduledNotification> shown;
    auto& list = contents_.scheduled;
    // The list is sorted, so the due entries are a prefix. The limit is inclusive: with times 10,
    // 20, 30 and now at 20, due is 2.
    size_t due = 0;
    while (due < list.size() && Instant(list[due].notification.fireTime) <= at) ++due;
    // Nothing changed, so frequent polling does not rewrite the file.
    if (due == 0) return shown;
    for (size_t i = 0; i < due; ++i) {
        auto& s = list[i];
        bool registered = std::any_of(contents_.channels.begin(), contents_.channels.end(),
                                      [&](const auto& c) { return c.id == s.channel; });
        // The entry is lost for good: it is not returned or marked as displayed, and the erase
        // below removes it with the rest.
        if (!registered) {
            Log::Warning(fmt::format("Notification {} \"{}\" dropped: channel \"{}\" is not registered", s.id,
                                     s.notification.title, s.channel));
            continue;
        }
        contents_.displayed.push_back(s.id);
        shown.push_back(std::move(s));
    }
    // Erased in one go after the loop, so the indexes stay valid while entries are being moved
    // out.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(due));
    WriteLocked();
    return shown;
}

// Returns a copy made under the lock, so the caller can read it while other threads change the
// schedule.
NotificationSchedule::Contents NotificationSchedule::Snapshot() const {
    std::lock_guard lock(mutex_);
    return contents_;
}

// Counted in memory only; Serialize does not write it.
int NotificationSchedule::CancelAllDisplayedCalls() const {
    std::lock_guard lock(mutex_);
    return cancelAllCalls_;
}

}  // namespace engine
