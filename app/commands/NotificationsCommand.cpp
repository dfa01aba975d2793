// `saurpark notifications [--data-dir D] [--json]`: the local notifications
// the game has scheduled on this machine, earliest first.
#include <cstdio>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandRegistry.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/NotificationSchedule.h"

namespace app {
namespace {

// ordered_json keeps keys in the order they are added, so the output reads channels, scheduled,
// displayed, with the fields of each entry as listed here.
nlohmann::ordered_json AsJson(const engine::NotificationSchedule::Contents& c) {
    nlohmann::ordered_json out;
    // Made an array before the loop so that having no channels prints as [] and not null;
    // "scheduled" below needs the same.
    out["channels"] = nlohmann::ordered_json::array();
    for (const auto& ch : c.channels) {
        out["channels"].push_back({{"id", ch.id},
                                   {"name", ch.name},
                                   {"description", ch.description},
                                   {"importance", static_cast<int>(ch.importance)}});
    }
    out["scheduled"] = nlohmann::ordered_json::array();
    // Entries stay in the order ReadFile returned them; nothing is sorted here or in PrintText.
    for (const auto& s : c.scheduled) {
        const auto& n = s.notification;
        out["scheduled"].push_back({{"id", s.id},
                                    {"channel", s.channel},
                                    {"fireTime", n.fireTime.ToLocalTime().ToIso8601()},
                                    {"title", n.title},
                                    {"text", n.text},
                                    {"smallIcon", n.smallIcon},
                                    {"largeIcon", n.largeIcon},
                                    {"customData", n.customData}});
    }
    out["displayed"] = c.displayed;
    return out;
}

// The short form for people: it leaves out the icons and customData, which only the JSON shows.
// Channels are printed even when nothing is scheduled.
void PrintText(const engine::NotificationSchedule::Contents& c) {
    for (const auto& ch : c.channels) {
        std::cout << "channel " << ch.id << " \"" << ch.name << "\" (" << ch.description << ", importance "
                  << static_cast<int>(ch.importance) << ")\n";
    }
    if (c.scheduled.empty()) {
        std::cout << "No notifications scheduled.\n";
    } else {
        std::cout << c.scheduled.size() << " scheduled:\n";
        for (const auto& s : c.scheduled) {
            const auto& n = s.notification;
            std::cout << "  #" << s.id << "  " << n.fireTime.ToLocalTime().ToIso8601() << "  [" << s.channel << "]  "
                      << n.title << " - " << n.text << "\n";
        }
    }
    // The line is left out when there is nothing to show, while the JSON has its "displayed" key
    // in either case.
    if (!c.displayed.empty()) {
        std::cout << "shown and not dismissed:";
        for (int id : c.displayed) std::cout << " #" << id;
        std::cout << "\n";
    }
}

// Reads the schedule file directly, without starting a GameHost. A runtime_error from the reading
// becomes a message on stderr and exit code 1.
int List(const std::string& dataDir, bool json) {
    const auto file = engine::DataFolder::Resolve(dataDir) / engine::NotificationSchedule::FileName;
    try {
        auto contents = engine::NotificationSchedule::ReadFile(file);
        // By default dump throws on a string that is not valid UTF-8, and that exception is not a
        // runtime_error, so the catch below would miss it. With replace, bad bytes print as
        // U+FFFD.
        if (json) std::cout << AsJson(contents).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        else PrintText(contents);
        return 0;
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "saurpark notifications: %s\n", e.what());
        return 1;
    }
}

const CommandRegistrar registrar{CommandDef{
    "notifications",
    "List the scheduled local notifications",
    [](CLI::App& sub) -> std::function<int()> {
        // CLI11 writes to these variables while parsing, after this function has returned. The
        // returned function shares ownership, so they live until it runs.
        auto dataDir = std::make_shared<std::string>();
        auto json = std::make_shared<bool>(false);
        AddDataDirOption(sub, *dataDir);
        sub.add_flag("--json", *json, "Print JSON instead of text");
        return [dataDir, json] { return List(*dataDir, *json); };
    },
}};

}  // namespace
}  // namespace app
