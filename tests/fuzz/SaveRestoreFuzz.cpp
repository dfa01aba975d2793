// libFuzzer target for restoring a save into the real demo park. The inputs
// are save files (the corpus: saves of parks played by the tests' scripts);
// the mutator reads one, changes values inside its records — numbers to their
// limits and beyond, flags flipped, texts to other numbers and dates, values
// of another kind or null, members dropped or added, map keys repeated,
// records moved under other keys — and writes it back as a save. Each input
// is put into a fresh data folder as "save.txt" and the game starts on it,
// runs a few seconds headless, saves and quits; a crash, a sanitizer report,
// an exception out of the game or a save file left unreadable is a fault.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "engine/base/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Files.h"
#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/StringMap.h"

namespace fs = std::filesystem;
using namespace engine::nrbf;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

constexpr float StepSeconds = 1.0f / 30.0f;
constexpr int Frames = 8 * 30;  // the loading screen hands over after about 3.5 s

fs::path Folder() {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("saurpark-save-fuzz-" + std::to_string(::getpid()));
}

// Every place a value sits: a member of a class record or an array element.
struct Slot {
    ClassObject* owner = nullptr;  // a member ...
    size_t member = 0;
    ArrayObject* array = nullptr;  // ... or an element
    size_t element = 0;
    Value& value() const { return owner ? owner->members[member].value : array->elements[element]; }
};

void Collect(const Value& v, std::vector<Slot>& slots, std::vector<ArrayObject*>& arrays, std::set<const void*>& seen) {
    if (auto c = v.TryGet<ClassPtr>()) {
        if (!*c || !seen.insert(c->get()).second) return;
        for (size_t i = 0; i < (*c)->members.size(); ++i) {
            slots.push_back({c->get(), i, nullptr, 0});
            Collect((*c)->members[i].value, slots, arrays, seen);
        }
    } else if (auto a = v.TryGet<ArrayPtr>()) {
        if (!*a || !seen.insert(a->get()).second) return;
        arrays.push_back(a->get());
        for (size_t i = 0; i < (*a)->elements.size(); ++i) {
            slots.push_back({nullptr, 0, a->get(), i});
            Collect((*a)->elements[i], slots, arrays, seen);
        }
    }
}

// Whether the object is inside the value (putting the value into it would
// make a cycle, which shared ownership never frees).
bool Reaches(const Value& v, const void* target, std::set<const void*>& seen) {
    const void* at = nullptr;
    if (auto c = v.TryGet<ClassPtr>()) at = c->get();
    else if (auto a = v.TryGet<ArrayPtr>()) at = a->get();
    if (!at) return false;
    if (at == target) return true;
    if (!seen.insert(at).second) return false;
    if (auto c = v.TryGet<ClassPtr>()) {
        for (const Member& m : (*c)->members)
            if (Reaches(m.value, target, seen)) return true;
    } else if (auto a = v.TryGet<ArrayPtr>()) {
        for (const Value& e : (*a)->elements)
            if (Reaches(e, target, seen)) return true;
    }
    return false;
}

// The member type a value of another kind needs (members only; arrays keep theirs).
MemberType TypeFor(const Value& v) {
    if (v.TryGet<std::string>()) return MemberType::String();
    if (v.IsPrimitive()) return MemberType::Primitive(v.Primitive());
    return MemberType::Object();
}

std::string DateText(int year) {
    return engine::DateTime::FromCivil(year, 6, 1, 12, 0, 0, engine::DateTimeKind::Utc).ToBinaryText();
}

// A value near the edges of what a field of this kind can hold.
Value Edge(const Value& v, std::mt19937_64& rng) {
    auto pick = [&](auto... options) {
        using T = std::common_type_t<decltype(options)...>;
        const T all[] = {options...};
        return all[rng() % sizeof...(options)];
    };
    if (auto i = v.TryGet<int32_t>()) {
        const int64_t x = *i;
        return Value(static_cast<int32_t>(pick(int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{2}, int64_t{3}, int64_t{7},
                                               int64_t{99}, int64_t{1000}, int64_t{INT_MIN}, int64_t{INT_MAX},
                                               int64_t{INT_MAX - 1}, std::clamp<int64_t>(x + 1, INT_MIN, INT_MAX),
                                               std::clamp<int64_t>(x - 1, INT_MIN, INT_MAX),
                                               std::clamp<int64_t>(-x, INT_MIN, INT_MAX),
                                               std::clamp<int64_t>(x * 1000, INT_MIN, INT_MAX),
                                               static_cast<int64_t>(static_cast<int32_t>(rng())))));
    }
    if (auto i = v.TryGet<int64_t>())
        return Value(pick(int64_t{0}, int64_t{-1}, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                          *i == std::numeric_limits<int64_t>::max() ? *i : *i + 1, static_cast<int64_t>(rng())));
    if (auto b = v.TryGet<bool>()) return Value(!*b);
    if (auto f = v.TryGet<float>())
        return Value(pick(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 0.0f, -*f, *f * 1000.0f, 1e-30f,
                          std::numeric_limits<float>::max()));
    if (auto d = v.TryGet<double>())
        return Value(pick(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300, -1e300,
                          0.0, -*d));
    if (auto s = v.TryGet<std::string>()) {
        switch (rng() % 11) {
            case 0: return Value(std::string());
            case 1: return Value(std::string("0"));
            case 2: return Value(std::string("-1"));
            case 3: return Value(std::string("9223372036854775807"));
            case 4: return Value(std::string("-9223372036854775808"));
            case 5: return Value(DateText(9999));
            case 6: return Value(DateText(1));
            case 7: return Value(DateText(2025));
            case 8: return Value(std::string("not a number"));
            case 9: return Value(*s + "0");
            default: return Value("-" + *s);
        }
    }
    return Value(int32_t{static_cast<int32_t>(rng() % 5) - 1});
}

// One change inside the records. False when nothing could be changed.
bool MutateOnce(Value& root, std::mt19937_64& rng) {
    std::vector<Slot> slots;
    std::vector<ArrayObject*> arrays;
    std::set<const void*> seen;
    Collect(root, slots, arrays, seen);
    if (slots.empty()) return false;
    // Mostly the fields of the game's own records (not the maps' inner
    // members, which the reader's fuzzer covers): that is where values mean
    // something to the game.
    std::vector<size_t> fields;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].owner && !slots[i].owner->IsSystemClass()) fields.push_back(i);
    const Slot& s = !fields.empty() && rng() % 4 != 0 ? slots[fields[rng() % fields.size()]] : slots[rng() % slots.size()];
    Value& v = s.value();
    const unsigned kind = rng() % 20;
    if (kind < 12) {  // most often: the value to an edge of its kind
        if (v.IsPrimitive() || v.TryGet<std::string>()) {
            Value edge = Edge(v, rng);
            v = std::move(edge);
            return true;
        }
        return false;
    }
    if (!s.owner) {
        // An array: an element repeated (a map key twice) or dropped.
        ArrayObject& a = *s.array;
        if (a.lengths.size() != 1) return false;
        if (kind < 16) {
            Value copy = a.elements[s.element];
            a.elements.push_back(std::move(copy));
        }
        else a.elements.erase(a.elements.begin() + static_cast<std::ptrdiff_t>(s.element));
        a.lengths[0] = static_cast<int32_t>(a.elements.size());
        return true;
    }
    Member& m = s.owner->members[s.member];
    switch (kind) {
        case 12:  // null
            m.value = Value();
            m.type = MemberType::Object();
            return true;
        case 13:  // a value of another kind
            m.value = v.TryGet<std::string>() ? Value(int32_t{42}) : Value(std::string("42"));
            m.type = TypeFor(m.value);
            return true;
        case 14:  // the member dropped
            s.owner->members.erase(s.owner->members.begin() + static_cast<std::ptrdiff_t>(s.member));
            return true;
        case 15:  // a member no record has
            s.owner->Add("extra", MemberType::Primitive(PrimitiveType::Int32), Value(int32_t{1}));
            return true;
        default: {  // another place's value (a record under the wrong key)
            const Slot& other = slots[rng() % slots.size()];
            if (!other.owner) return false;
            std::set<const void*> walked;
            if (Reaches(other.value(), s.owner, walked)) return false;
            // Copied first: the other value may sit inside the one replaced.
            Value copy = other.value();
            MemberType type = other.owner->members[other.member].type;
            m.value = std::move(copy);
            m.type = std::move(type);
            return true;
        }
    }
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::mt19937_64 rng(seed);
    Value root;
    try {
        root = NrbfReader::Read(std::span<const uint8_t>(data, size));
    } catch (const NrbfError&) {
        // Not a save any more (a crossover cut it): plain byte changes, which
        // the reader's own fuzzer covers; the restore is still exercised.
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const int changes = 1 + static_cast<int>(rng() % 4);
    for (int i = 0, done = 0; i < 20 && done < changes; ++i) done += MutateOnce(root, rng) ? 1 : 0;
    std::vector<uint8_t> bytes;
    try {
        bytes = NrbfWriter::Write(root);
    } catch (const NrbfError&) {
        return size;  // a change the writer refuses (a value unlike its array's type): try again next time
    }
    if (bytes.size() > maxSize) return size;
    std::memcpy(data, bytes.data(), bytes.size());
    return bytes.size();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path folder = Folder();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    {
        std::ofstream out(folder / "save.txt", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Log::ClearErrors();
    {
        app::HostOptions options;
        options.dataDir = folder.string();
        options.seed = 1;
        options.clockStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
        app::GameHost host(options);
        if (!host.sceneFailure().empty()) {
            std::fprintf(stderr, "the demo park did not load: %s\n", host.sceneFailure().c_str());
            std::abort();
        }
        for (int i = 0; i < Frames; ++i) host.Step(StepSeconds);
        host.Pause();
        host.Resume();
        for (int i = 0; i < 30; ++i) host.Step(StepSeconds);
        host.Quit();
    }
    // Whatever the game met, the save it leaves must read as a save again.
    const fs::path save = folder / "save.txt";
    if (fs::exists(save)) {
        const std::string bytes = Read(save);
        try {
            (void)StringMap::FromValue(
                NrbfReader::Read(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
        } catch (const NrbfError& e) {
            std::fprintf(stderr, "the game left a save it cannot read: %s\n", e.what());
            std::abort();
        }
    }
    engine::Log::ClearErrors();
    return 0;
}
