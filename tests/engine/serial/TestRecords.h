/*
 * Each struct pairs plain members with a type name and a Fields template that passes every member,
 * under its key, to a visitor supplied by the caller. The members arrive as references, so the
 * same Fields body can serve a visitor that fills them as well as one that reads them. The visitor
 * has to accept every member type used here: bool, int32_t, string, an enum, a vector of strings
 * and a string-to-float map.
 */
#pragma once
// Record types shaped like the game's saved records, shared by the serial tests.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/serial/RecordCodec.h"

namespace testrec {

struct TileSave {
    static constexpr std::string_view kNrbfType = "TilePurchase+SaveData";
    bool isPurchased = false;
    int32_t currentCost = 0;
    template <class F>
    void Fields(F& f) {
        f("isPurchased", isPurchased);
        f("currentCost", currentCost);
    }
};

struct EnclosureSave {
    static constexpr std::string_view kNrbfType = "Enclosure+SaveData";
    int32_t coinAmount = 0, catchedDinosaurCount = 0, level = 0;
    template <class F>
    void Fields(F& f) {
        f("coinAmount", coinAmount);
        f("catchedDinosaurCount", catchedDinosaurCount);
        f("level", level);
    }
};

struct IncomeSave {
    static constexpr std::string_view kNrbfType = "PassiveIncomeData+SaveData";
    std::map<std::string, float> data;
    template <class F>
    void Fields(F& f) { f("data", data); }
};

struct TimersSave {
    static constexpr std::string_view kNrbfType = "PassiveIncomeTimerManager+SaveData";
    std::vector<std::string> timers;
    template <class F>
    void Fields(F& f) { f("timers", timers); }
};

struct ChestSave {
    static constexpr std::string_view kNrbfType = "RewardChest+SaveData";
    bool isRewarded = false;
    std::string timerOpeningTime;
    bool respawning = false, isStarted = false, isFinished = false;
    template <class F>
    void Fields(F& f) {
        f("isRewarded", isRewarded);
        f("timerOpeningTime", timerOpeningTime);
        f("respawning", respawning);
        f("isStarted", isStarted);
        f("isFinished", isFinished);
    }
};

// The numbers leave gaps, so they must be kept as written and not used as an index: Kentrosaurus
// is 16 although it is the third name.
enum class Species : int32_t { Brachiosaurus = 0, Stegosaurus = 4, Kentrosaurus = 16 };

struct CaptureData {
    static constexpr std::string_view kNrbfType = "DinosaurCaptureData";
    static constexpr bool kNrbfValueType = false;
    Species type = Species::Brachiosaurus;
    bool isCatched = false;
    template <class F>
    void Fields(F& f) {
        f("type", type);
        f("isCatched", isCatched);
    }
};

}  // namespace testrec
