// The server's creature updates reaching 100 client creatures: minor-1
// messages of at most 2,000 bytes, each a run of 'U' records with a
// position, an orientation and an animation, handed to the client's message
// object as the transport hands them, beside setting the same values on the
// creatures directly. The messages should take at most twice as long.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "datatools/RuleTableSet.h"
#include "game/CGameObjectTable.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CQVSMessage.h"
#include "server/rules/CQVRules.h"

namespace {

// Times two ways of giving the client's creatures a new pose: handing over prepared messages and
// calling the setters. One shared world, made on first use, writes the rule tables, installs the
// resource manager and the rules, creates the client with its creatures and serialises the
// messages of two phases. Both benchmarks draw on the same pose function and flip the phase after
// a full pass, so a pass changes the creatures instead of repeating what they hold. The goal at
// the end compares the two by benchmark name.
constexpr const char* kFolder = "Z:\\tmp\\zel_bench_creature_updates";
constexpr std::size_t kResourceBudget = 64u * 1024 * 1024;
constexpr int kCreatures = 100;
constexpr std::uint32_t kMessageLimit = 2000;
constexpr std::uint32_t kFlags = 0x1 | 0x2 | 0x4;
constexpr std::uint16_t kStand = 10000;
constexpr std::uint16_t kWalk = 10004;

// The place, facing and animation of a creature in one of two poses, so
// that each pass changes them.
struct Pose {
    Vector position;
    Vector orientation;
    std::uint16_t animation;
};

// Sets the creatures on a grid ten wide, 3 units apart. Phase 1 moves x by half a unit and turns
// the facing from +y to +x: creature 37 stands at (21, 9) in phase 0 and at (21.5, 9) in phase 1.
// These values are exact in a float, which the equality test before the timed loop relies on.
Pose PoseOf(int creature, int phase)
{
    const float x = static_cast<float>(creature % 10) * 3.0f + (phase != 0 ? 0.5f : 0.0f);
    const float y = static_cast<float>(creature / 10) * 3.0f;
    return {Vector{x, y, 0.0f}, phase != 0 ? Vector{1.0f, 0.0f, 0.0f} : Vector{0.0f, 1.0f, 0.0f},
            phase != 0 ? kWalk : kStand};
}

// Adds 1 so that creature 0 does not get the bare client bit as its id. The constructor and the
// message writer both number creatures through here; a record reaches its creature only while the
// two agree.
ObjectId IdOf(int creature)
{
    return kClientObjectIdBit | static_cast<ObjectId>(creature + 1);
}

class CreatureWorld {
public:
    // The order matters: the tables are written before the folder becomes a source, and the
    // manager is installed before the rules are made, because the rules read their tables from its
    // sources while being constructed. The message object and the creatures need the client app,
    // so they come last.
    CreatureWorld() : m_folder(kFolder)
    {
        std::filesystem::create_directories(m_folder.Path());
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& animations = set.tables["animations"].table;
        DataTools::SetCells(animations, 0, {{"Name", "pause1"}, {"Stationary", "1"}, {"Looping", "1"}});
        DataTools::SetCells(animations, 4, {{"Name", "walk"}, {"Stationary", "0"}, {"Looping", "1"}});
        DataTools::WriteRuleTableSet(set, m_folder.Path(), nullptr);
        m_resources = std::make_unique<CExoResourceManager>(kResourceBudget);
        SetExoResourceManager(m_resources.get());
        m_resources->AddDirectorySource(CExoText(Bench::kAlias) + CExoText(":"));
        m_rules = std::make_unique<CQVRules>();
        SetRules(m_rules.get());
        m_app = std::make_unique<CClientExoApp>();
        message = std::make_unique<CQVCMessage>(*m_app);
        for (int n = 0; n < kCreatures; ++n) {
            auto creature = std::make_unique<CQVCCreature>();
            creature->SetObjectId(IdOf(n));
            creature->AddToObjectTable(*m_app->GetObjectTable());
            // After release() the unique_ptr no longer deletes the creature. The vector keeps
            // plain pointers in creature order, so creatures[n] has the id IdOf(n) and takes
            // PoseOf(n, phase).
            creatures.push_back(creature.release());
        }
        for (int phase = 0; phase < 2; ++phase) {
            BuildMessages(phase);
        }
    }

    // Takes things down in reverse. The message is declared before m_app, so default member
    // destruction would remove the app it was made with first. The rules go while the manager is
    // still installed, as their tables release shared resources through it.
    ~CreatureWorld()
    {
        message.reset();
        m_app.reset();
        SetRules(nullptr);
        m_rules.reset();
        SetExoResourceManager(nullptr);
        m_resources.reset();
    }

    CreatureWorld(const CreatureWorld&) = delete;
    CreatureWorld& operator=(const CreatureWorld&) = delete;

    std::unique_ptr<CQVCMessage> message;
    std::vector<CQVCCreature*> creatures;
    // The messages of each phase, each under the size limit.
    std::vector<std::vector<std::uint8_t>> messages[2];

private:
    void BuildMessages(int phase)
    {
        CQVSMessage writer(nullptr);
        // Fills in the three header bytes over the start of the buffer, so records must begin
        // after them, and copies the bytes out before the writer begins its next message.
        const auto finish = [&]() {
            std::uint8_t* buffer = nullptr;
            std::uint32_t length = 0;
            writer.FinishWrite(buffer, length);
            buffer[0] = CQVMessage::kServerToClient;
            buffer[1] = 5;
            buffer[2] = 1;
            messages[phase].emplace_back(buffer, buffer + length);
        };
        writer.BeginWrite(kMessageLimit, 0, 0);
        for (int n = 0; n < kCreatures; ++n) {
            // A record: letter, type, id, flags, place, facing and target,
            // animation, movement and path count.
            constexpr std::uint32_t kRecordSize = 1 + 1 + 8 + 4 + 12 + 13 + 6 + 3;
            // Closes the message before a record that might not fit. The parts add up to 48 bytes;
            // at that size 41 records take 1,968 bytes and a 42nd would reach 2,016.
            if (writer.GetWriteLength() + kRecordSize > kMessageLimit) {
                finish();
                writer.BeginWrite(kMessageLimit, 0, 0);
            }
            const Pose pose = PoseOf(n, phase);
            writer.WriteUInt8('U', 8);
            writer.WriteUInt8(kObjectTypeCreature, 8);
            writer.WriteObjectId(IdOf(n));
            writer.WriteUInt32(kFlags, 32);
            writer.WriteVector(pose.position);
            writer.WriteVector(pose.orientation);
            writer.WriteUInt8(0, 8);
            writer.WriteFloat(32, 1.0f);
            writer.WriteUInt16(pose.animation, 16);
            writer.WriteUInt8(0, 8);
            // With a path count of zero no path points follow, which keeps the record within the
            // fixed size reckoned above.
            writer.WriteUInt16(0, 16);
        }
        // Sends off the last, partly filled message; without it the final creatures, among them
        // the one the benchmark checks, would get no record.
        finish();
    }

    Bench::BenchFolder m_folder;
    std::unique_ptr<CExoResourceManager> m_resources;
    std::unique_ptr<CQVRules> m_rules;
    std::unique_ptr<CClientExoApp> m_app;
};

// The static is built on the first call and then shared, so the setup is not repeated when the
// library reruns a benchmark to settle its iteration count.
CreatureWorld& TheWorld()
{
    static CreatureWorld world;
    return world;
}

void BM_CreatureUpdateMessages(benchmark::State& state)
{
    CreatureWorld& world = TheWorld();
    // The messages must reach the creatures: a client that passes over the
    // stream measures nothing.
    for (const std::vector<std::uint8_t>& bytes : world.messages[1]) {
        world.message->HandleServerMessage(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    // The last creature sits in the last message, at (27.5, 27) in phase 1, so the test also fails
    // if a later message is dropped.
    if (world.creatures.back()->GetLastKnownPosition() != PoseOf(kCreatures - 1, 1).position) {
        state.SkipWithError("the client does not apply the creature updates of the record stream");
        return;
    }
    // The check above left the creatures in phase 1, so the first timed pass starts with 0 to
    // change them.
    int phase = 0;
    for (auto _ : state) {
        for (const std::vector<std::uint8_t>& bytes : world.messages[phase]) {
            world.message->HandleServerMessage(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        }
        phase ^= 1;
        benchmark::ClobberMemory();
    }
    state.counters["creatures"] = kCreatures;
    state.counters["messages"] = static_cast<double>(world.messages[0].size());
}
BENCHMARK(BM_CreatureUpdateMessages)->Unit(benchmark::kMicrosecond);

void BM_SetCreatureValues(benchmark::State& state)
{
    CreatureWorld& world = TheWorld();
    int phase = 0;
    for (auto _ : state) {
        for (int n = 0; n < kCreatures; ++n) {
            CQVCCreature& creature = *world.creatures[static_cast<std::size_t>(n)];
            const Pose pose = PoseOf(n, phase);
            creature.SetPosition(pose.position);
            creature.SetOrientation(pose.orientation);
            creature.SetAnimationSpeed(1.0f);
            creature.PlayAnimation(pose.animation, 0, 0);
        }
        phase ^= 1;
        benchmark::ClobberMemory();
    }
    state.counters["creatures"] = kCreatures;
}
BENCHMARK(BM_SetCreatureValues)->Unit(benchmark::kMicrosecond);

} // namespace

// Initialising this constant registers the goal before main runs. The names are plain strings and
// must follow any renaming of the benchmark functions.
[[maybe_unused]] const bool kGoals = Bench::AddGoals({
    {"Creature updates in 2,000-byte messages to 100 client creatures within 2x of setting their values directly",
     Bench::TimeWithin("BM_SetCreatureValues", "BM_CreatureUpdateMessages", 2.0)},
});

ZEL_BENCHMARK_MAIN()
