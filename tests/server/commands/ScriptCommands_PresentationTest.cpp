// The commands of the client's presentation and its panels: what each hands
// the client, the ranges script values are held to, the names refused, and
// the messages that go to the player.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "CommandFamilyFixture.h"
#include "net/MessageMajor.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// The link records what the presentation commands hand the client.
class PresentationClientLink : public CommandFamilyClientLink {
public:
    // One fade as the client receives it. Command 719 arrives as type 1 and 720 as type 0, with
    // the script's values already held to their ranges.
    struct Fade {
        std::int32_t type;
        Vector colour;
        float delay;
        float duration;
        // The generated comparison covers all the fields, so a test can compare a whole record in
        // one check.
        bool operator==(const Fade&) const = default;
    };

    // This answer is set by the test through menuPage, as IsMoviePlaying() is through
    // moviePlaying. Most of the other overrides record what they are given.
    std::int32_t GetOpenInGameMenuPage() const override { return menuPage; }
    void SetGamePaused(std::int32_t paused) override { pauses.push_back(paused); }
    // The count is raised before it is returned, so the first panel shown answers 1 and a second
    // would answer 2.
    std::int32_t ShowCharacterPanel() override { return ++characterPanels; }
    // Pattern 2 alone answers 1, so a test can tell the client's own answer from a constant.
    std::int32_t StartRumblePattern(std::int32_t pattern) override
    {
        // Starts and stops share one list and keep their order; the second number is 1 for a start
        // and 0 for a stop.
        rumbles.emplace_back(pattern, 1);
        return pattern == 2 ? 1 : 0;
    }
    std::int32_t StopRumblePattern(std::int32_t pattern) override
    {
        rumbles.emplace_back(pattern, 0);
        return 0;
    }
    void SetConversationCamera(std::int32_t camera) override { cameras.push_back(camera); }
    void SetConversationTurnLock(std::int32_t list, ObjectId id, std::int32_t lock) override
    {
        // The record holds the list, the object and the lock in that order. The id is cast to a
        // signed number to fit the vector, so the expected value needs the same cast.
        turnLocks.push_back({list, static_cast<std::int32_t>(id), lock});
    }
    void SetTutorialPopupsEnabled(bool enabled) override { tutorialOption.push_back(enabled); }
    void ShowTutorialMessage(std::int32_t tutorial) override { tutorials.push_back(tutorial); }
    void SetRenderOverlayPass(bool enabled, bool hasStrength, float strength) override
    {
        overlays.push_back({enabled, hasStrength, strength});
    }
    void StartFade(std::int32_t type, const Vector& colour, float delay, float duration) override
    {
        scriptFades.push_back({type, colour, delay, duration});
    }
    // The name is copied into a std::string, so the record does not depend on the caller's text
    // living on.
    void PlayMovieNow(const CExoText& movie) override { played.emplace_back(movie.GetChars()); }
    void PlayRoomAnimation(const CExoText& room, const CExoText& animation) override
    {
        roomAnimations.emplace_back(room.GetChars(), animation.GetChars());
    }
    // The area arrives under its client id, not the id the script used.
    void SetAreaFogColor(ObjectId area, const Vector& colour) override { fogs.emplace_back(area, colour); }
    void DelayPlayerInteraction(std::int32_t ms) override { delays.push_back(ms); }
    void DeferConversationFade() override { ++deferredFades; }
    void SetConversationPending(bool pending) override { pendingSet.push_back(pending); }
    void SetStatusSummarySuppressCount(std::int32_t count) override { suppressCounts.push_back(count); }
    void SetMusicVolume(float volume) override { musicVolumes.push_back(volume); }
    bool IsMoviePlaying() const override { return moviePlaying; }
    void QueueScriptMovie(const CExoText& movie, std::int32_t skippable) override
    {
        queued.emplace_back(movie.GetChars(), skippable);
    }
    void PlayScriptMovieQueue(std::int32_t allowSkip) override { queuePlays.push_back(allowSkip); }
    // The last parameter has no name and is not recorded, so these tests make no statement about
    // it.
    void SetCreatureWeaponsPowered(ObjectId id, std::int32_t enable, std::int32_t powered, std::int32_t) override
    {
        powering.push_back({static_cast<std::int32_t>(id), enable, powered});
    }

    // hasStrength tells a strength the script passed from one it left out, which a strength of 0
    // alone could not show.
    struct Overlay {
        bool enabled;
        bool hasStrength;
        float strength;
        bool operator==(const Overlay&) const = default;
    };
    // A test sets this before the call, as it does moviePlaying further down. The remaining fields
    // are filled by the overrides and read after the call.
    std::int32_t menuPage = 0;
    std::int32_t characterPanels = 0;
    std::vector<std::int32_t> pauses;
    std::vector<std::pair<std::int32_t, std::int32_t>> rumbles;
    std::vector<std::int32_t> cameras;
    std::vector<std::vector<std::int32_t>> turnLocks;
    std::vector<bool> tutorialOption;
    std::vector<std::int32_t> tutorials;
    std::vector<Overlay> overlays;
    std::vector<Fade> scriptFades;
    std::vector<std::string> played;
    std::vector<std::pair<std::string, std::string>> roomAnimations;
    std::vector<std::pair<ObjectId, Vector>> fogs;
    std::vector<std::int32_t> delays;
    std::int32_t deferredFades = 0;
    std::vector<bool> pendingSet;
    std::vector<std::int32_t> suppressCounts;
    std::vector<float> musicVolumes;
    bool moviePlaying = false;
    std::vector<std::pair<std::string, std::int32_t>> queued;
    std::vector<std::int32_t> queuePlays;
    std::vector<std::vector<std::int32_t>> powering;
};

// This fixture puts its own recording link in front of the server, so its tests read m_link and
// not the link of the base fixture.
class ScriptCommandsPresentationTest : public CommandFamilyFixture {
protected:
    void SetUp() override
    {
        CommandFamilyFixture::SetUp();
        // The link is installed after the base set-up, so nothing installed there can replace it.
        SetServerClientLink(&m_link);
    }

    // gtest builds a new fixture object for each test, so the records start empty and the counters
    // at 0.
    PresentationClientLink m_link;
};

// NaN compares false with every number, so a plain check such as value < 0 would let it pass.
// These two constants test the range rules at that point and at the unbounded end.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Every command of the presentation and its panels, with each count of
// arguments it allows, ids that name the wrong kind of object: the stack
// keeps only each result, which is the command's default.
TEST_F(ScriptCommandsPresentationTest, EveryCommandKeepsTheStackBalanced)
{
    // The area stands in where a creature is expected, and the hero's id below stands in where an
    // area is expected. Both are valid ids, so the kind of object decides the outcome.
    const ObjectId notCreature = m_area->GetId();
    const ObjectId notArea = Hero().GetId();
    // The number after the arguments is the smallest count allowed. For 378 that is 2 of the 4
    // listed, so its last two may be left out. Command 265 answers 0 here because no in-game
    // director has been set on the link.
    ExpectCases({
        {53, {}, 0, R::Int(0)},
        {57, {IntArg(1)}, 1, R::None()},
        {203, {IntArg(1), TextArg("ldscreen")}, 2, R::None()},
        {265, {}, 0, R::Int(0)},
        {354, {ObjectArg(notCreature)}, 1, R::None()},
        {370, {IntArg(5)}, 1, R::Int(0)},
        {371, {IntArg(5)}, 1, R::Int(0)},
        {374, {ObjectArg(notCreature), TextArg("x")}, 2, R::None()},
        {378, {ObjectArg(notCreature), ObjectArg(notCreature), IntArg(5), IntArg(5)}, 2, R::None()},
        {388, {ObjectArg(notCreature), IntArg(0)}, 2, R::None()},
        {421, {ObjectArg(notCreature), IntArg(1), IntArg(1), IntArg(0)}, 4, R::None()},
        {461, {IntArg(3), IntArg(0)}, 1, R::None()},
        {504, {ObjectArg(notCreature), IntArg(2)}, 2, R::None()},
        {505, {ObjectArg(kInvalidObjectId), IntArg(1)}, 2, R::None()},
        {506, {ObjectArg(kInvalidObjectId), IntArg(1)}, 2, R::None()},
        {516, {IntArg(1)}, 1, R::None()},
        {517, {IntArg(3)}, 1, R::None()},
        {519, {}, 0, R::Int(0)},
        {518, {IntArg(1), TextArg("tune")}, 1, R::None()},
        {554, {ObjectArg(notCreature), IntArg(1), IntArg(0), IntArg(4), TextArg("x")}, 5, R::None()},
        {563, {IntArg(1), FloatArg(0.5f)}, 1, R::None()},
        {573, {ObjectArg(notCreature)}, 1, R::None()},
        {712, {TextArg("k_exit"), IntArg(1), IntArg(2)}, 1, R::None()},
        {719, {FloatArg(0.0f), FloatArg(1.0f), FloatArg(0.0f), FloatArg(0.0f), FloatArg(0.0f)}, 5, R::None()},
        {720, {FloatArg(0.0f), FloatArg(1.0f), FloatArg(0.0f), FloatArg(0.0f), FloatArg(0.0f)}, 5, R::None()},
        {733, {TextArg("")}, 1, R::None()},
        {738, {TextArg("room"), IntArg(1)}, 2, R::None()},
        {739, {IntArg(-1)}, 1, R::None()},
        {746, {ObjectArg(notArea), FloatArg(1.0f), FloatArg(1.0f), FloatArg(1.0f)}, 4, R::None()},
        {749, {}, 0, R::None()},
        {759, {FloatArg(0.0f)}, 1, R::None()},
        {760, {}, 0, R::None()},
        {763, {IntArg(-1)}, 1, R::None()},
        {765, {FloatArg(0.5f)}, 1, R::None()},
        {768, {}, 0, R::Int(0)},
        {769, {TextArg(""), IntArg(1)}, 2, R::None()},
        {770, {IntArg(1)}, 1, R::None()},
    });
    // The feedback text takes exactly its two arguments.
    Machine().PushInt(0x5EED);
    // The hero is a valid target, so the failure comes from the count of arguments: three here and
    // one below, where exactly two are taken.
    EXPECT_EQ(Call(374, {ObjectArg(Hero().GetId()), TextArg("x"), IntArg(1)}), kCommandArgumentFailed);
    // A failed command may leave values on the stack, so it is cleared before the next call.
    Machine().GetInternal().GetStack().Clear();
    EXPECT_EQ(Call(374, {ObjectArg(Hero().GetId())}), kCommandArgumentFailed);
    Machine().GetInternal().GetStack().Clear();
    // Neither refused call may have sent its text before failing.
    EXPECT_TRUE(Feedback().empty());
}

// What the panel commands ask of the client, and the values they answer.
TEST_F(ScriptCommandsPresentationTest, ThePanelCommandsReachTheClient)
{
    // The page is set on the link, and 53 must hand it back unchanged.
    m_link.menuPage = 3;
    ASSERT_EQ(Call(53, {}), 0);
    EXPECT_EQ(PopIntResult(), 3);
    ASSERT_EQ(Call(57, {IntArg(1)}), 0);
    EXPECT_EQ(m_link.pauses, (std::vector<std::int32_t>{1}));

    ASSERT_EQ(Call(265, {}), 0);
    EXPECT_EQ(PopIntResult(), 0) << "no in-game director: no panel";
    m_link.director = true;
    ASSERT_EQ(Call(265, {}), 0);
    // The link counts its calls, so 1 also shows that the refused call before never reached it;
    // otherwise this would be 2.
    EXPECT_EQ(PopIntResult(), 1);

    // Tutorial messages 9, 40 and 42; other values show nothing.
    for (const std::int32_t which : {0, 1, 2, 3, -1}) {
        // The values 0, 1 and 2 choose the messages 9, 40 and 42 in turn. The values 3 and -1 are
        // accepted without an error and show nothing.
        ASSERT_EQ(Call(517, {IntArg(which)}), 0);
    }
    EXPECT_EQ(m_link.tutorials, (std::vector<std::int32_t>{9, 40, 42}));
    // 2 is binary 10 and has bit 0 clear, so the option goes off. 3 is binary 11 and switches it
    // on, so a test for a value other than zero would give the wrong answer for 2.
    ASSERT_EQ(Call(516, {IntArg(2)}), 0);
    ASSERT_EQ(Call(516, {IntArg(3)}), 0);
    EXPECT_EQ(m_link.tutorialOption, (std::vector<bool>{false, true})) << "bit 0 of the value";

    // The forced slots of the party selection are slots 0-8; the exit
    // script is a script's name.
    ASSERT_EQ(Call(712, {TextArg("k_exit"), IntArg(8), IntArg(9)}), 0);
    ASSERT_EQ(Call(712, {TextArg("k_exit"), IntArg(-5)}), 0);
    ASSERT_EQ(Call(712, {TextArg("../k_exit"), IntArg(1), IntArg(2)}), 0);
    using Selection = CommandFamilyClientLink::PartySelection;
    // Slot 9 is out of range and becomes -1 while slot 8 beside it is kept. The third call names a
    // path and is dropped as a whole, so two requests remain.
    EXPECT_EQ(m_link.partySelections, (std::vector<Selection>{{"k_exit", 8, -1}, {"k_exit", -1, -1}}));
}

// The next area transition's screen is the calling player's; its custom name
// counts for screen 1 and must be a resource's name.
TEST_F(ScriptCommandsPresentationTest, TheTransitionScreenIsTheCallingPlayers)
{
    // The hero is passed as a valid caller because command 203 finds the player through the caller
    // and not through an argument.
    const ObjectId hero = Hero().GetId();
    CQVSPlayer& player = Player();
    ASSERT_EQ(Call(203, {IntArg(1), TextArg("ld_harbour")}, hero, 1), 0);
    EXPECT_EQ(player.transitionLoadScreenId, 1);
    EXPECT_STREQ(player.transitionScreenName.GetChars(), "ld_harbour");
    // The name is cleared and not merely ignored, so "ld_harbour" from the call before does not
    // linger with screen 4.
    ASSERT_EQ(Call(203, {IntArg(4), TextArg("ld_harbour")}, hero, 1), 0);
    EXPECT_EQ(player.transitionLoadScreenId, 4);
    EXPECT_TRUE(player.transitionScreenName.IsEmpty()) << "only screen 1 takes the name";
    // The first two pairs have a valid screen and a bad name; the last two have a good name and a
    // screen number out of range.
    for (const auto& [screen, name] : {std::pair{1, "..\\secret"}, {1, "C:boot"}, {70000, "ld"}, {-1, "ld"}}) {
        ASSERT_EQ(Call(203, {IntArg(screen), TextArg(name)}, hero, 1), 0);
        // A refused call changes nothing at all. Screen 4 from the earlier call stays, and a bad
        // name does not leave screen 1 set without one.
        EXPECT_EQ(player.transitionLoadScreenId, 4) << name;
    }
}

// Fades take delays and durations of at least 0 and colours of 0..1; the
// other script floats are held the same way before they reach the client.
TEST_F(ScriptCommandsPresentationTest, ScriptFloatsAreHeldToTheirRanges)
{
    using Fade = PresentationClientLink::Fade;
    // The arguments are the delay, the duration and then red, green and blue. They reach the link
    // as type, colour, delay and duration.
    ASSERT_EQ(Call(719, {FloatArg(0.5f), FloatArg(2.0f), FloatArg(0.25f), FloatArg(1.0f), FloatArg(0.0f)}), 0);
    // Each value breaks its range in some way: -3 and NaN become 0 for the times, and infinity, -1
    // and NaN become 1, 0 and 0 for the colour.
    ASSERT_EQ(Call(720, {FloatArg(-3.0f), FloatArg(kNaN), FloatArg(kInfinity), FloatArg(-1.0f), FloatArg(kNaN)}), 0);
    ASSERT_EQ(Call(720, {FloatArg(kInfinity), FloatArg(1.0f), FloatArg(0.0f), FloatArg(0.0f), FloatArg(0.0f)}), 0);
    // The size is asserted first because the checks below index the list.
    ASSERT_EQ(m_link.scriptFades.size(), 3u);
    EXPECT_EQ(m_link.scriptFades[0], (Fade{1, {0.25f, 1.0f, 0.0f}, 0.5f, 2.0f})) << "a fade in from the colour";
    EXPECT_EQ(m_link.scriptFades[1], (Fade{0, {1.0f, 0.0f, 0.0f}, 0.0f, 0.0f}));
    EXPECT_TRUE(std::isfinite(m_link.scriptFades[2].delay)) << "an endless delay is cut to a day";

    // A volume of 1.5 is cut to 1, and NaN becomes 0, so it ends in silence and not at full
    // volume.
    ASSERT_EQ(Call(765, {FloatArg(1.5f)}), 0);
    ASSERT_EQ(Call(765, {FloatArg(kNaN)}), 0);
    EXPECT_EQ(m_link.musicVolumes, (std::vector<float>{1.0f, 0.0f}));

    using Overlay = PresentationClientLink::Overlay;
    // A strength of -2 is raised to 0 but still counts as given, so hasStrength stays true. The
    // next call passes no strength and records false.
    ASSERT_EQ(Call(563, {IntArg(1), FloatArg(-2.0f)}), 0);
    ASSERT_EQ(Call(563, {IntArg(0)}), 0);
    EXPECT_EQ(m_link.overlays, (std::vector<Overlay>{{true, true, 0.0f}, {false, false, 0.0f}}));

    // The delay in milliseconds, saturated; none for no positive number.
    for (const float seconds : {1.5f, 0.0f, -1.0f, kNaN, 1e30f, kInfinity}) {
        ASSERT_EQ(Call(759, {FloatArg(seconds)}), 0);
    }
    // Turning a float that is too large into an integer is undefined in C++, so the limit has to
    // be applied before the conversion.
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    // Six calls leave three records. 1.5 seconds gives 1500, while 1e30 and infinity both end at
    // the largest integer; 0, -1 and NaN never reach the client.
    EXPECT_EQ(m_link.delays, (std::vector<std::int32_t>{1500, kMost, kMost}));

    // The area keeps the fog colour as bytes, red lowest; the client area
    // takes it too.
    ASSERT_EQ(Call(746, {ObjectArg(m_area->GetId()), FloatArg(1.0f), FloatArg(kNaN), FloatArg(2.0f)}), 0);
    // Red 1.0 gives 0xFF in the lowest byte, green NaN gives 0, and blue 2.0 is cut to 1.0 and
    // gives 0xFF in the third byte.
    EXPECT_EQ(m_area->GetProperties().sunFogColor, 0xFF00FFu);
    ASSERT_EQ(m_link.fogs.size(), 1u);
    // The server's area is changed under its own id, but the client must be given the converted
    // one.
    EXPECT_EQ(m_link.fogs[0].first, ServerToClientObjectId(m_area->GetId()));
    // The client gets the colour after it was limited, the same values that were packed into bytes
    // above.
    EXPECT_EQ(m_link.fogs[0].second, (Vector{1.0f, 0.0f, 1.0f}));
}

// Movies are resources: names that are paths or aliases are refused; the
// skip flag goes with the queued name.
TEST_F(ScriptCommandsPresentationTest, MoviesAreNamedByTheirResourceNames)
{
    // Every name goes through both the immediate and the queued command, so the two must apply the
    // same rule. A slash, a backslash or a colon is enough to refuse a name.
    for (const char* name : {"harbour_open", "", "..\\..\\etc", "C:\\boot", "MOVIES:intro", "a/b"}) {
        ASSERT_EQ(Call(733, {TextArg(name)}), 0);
        // The skip flag is 1 in each of these calls and must come out beside the accepted name.
        ASSERT_EQ(Call(769, {TextArg(name), IntArg(1)}), 0);
    }
    EXPECT_EQ(m_link.played, (std::vector<std::string>{"harbour_open"}));
    EXPECT_EQ(m_link.queued, (std::vector<std::pair<std::string, std::int32_t>>{{"harbour_open", 1}}));
    // A refusal returns 0 to the script, so the warning, with the name in quotes, is the sign of
    // what went wrong.
    EXPECT_NE(Warnings().find("\"..\\..\\etc\" is not a movie's name"), std::string::npos);
    ASSERT_EQ(Call(770, {IntArg(0)}), 0);
    // Playing the queue carries a skip setting of its own, 0 here, apart from the flag stored with
    // each movie.
    EXPECT_EQ(m_link.queuePlays, (std::vector<std::int32_t>{0}));
    m_link.moviePlaying = true;
    ASSERT_EQ(Call(768, {}), 0);
    EXPECT_EQ(PopIntResult(), 1);
}

// Conversation staging: the camera only while a conversation is pending,
// the turn locks by list for client ids, the pending flag and the deferred
// fade; the status summary's count only from 0 up; room animations named
// with two digits at least.
TEST_F(ScriptCommandsPresentationTest, TheConversationAndTheAreaAreStagedThroughTheClient)
{
    // No conversation is pending yet, so camera 4 is dropped and not kept for later.
    ASSERT_EQ(Call(461, {IntArg(4)}), 0);
    m_link.conversationPending = true;
    // The second argument is accepted but does not show up in what the client receives; the camera
    // is 5.
    ASSERT_EQ(Call(461, {IntArg(5), IntArg(9)}), 0);
    EXPECT_EQ(m_link.cameras, (std::vector<std::int32_t>{5}));

    const ObjectId hero = Hero().GetId();
    // This is the same conversion and cast the link applies to its records, so the numbers can be
    // compared directly.
    const auto client = static_cast<std::int32_t>(ServerToClientObjectId(hero));
    ASSERT_EQ(Call(505, {ObjectArg(hero), IntArg(1)}), 0);
    ASSERT_EQ(Call(506, {ObjectArg(hero), IntArg(0)}), 0);
    // 505 writes to list 0 and 506 to list 1, and the lock value is handed on as it was given.
    EXPECT_EQ(m_link.turnLocks, (std::vector<std::vector<std::int32_t>>{{0, client, 1}, {1, client, 0}}));

    ASSERT_EQ(Call(749, {}), 0);
    ASSERT_EQ(Call(760, {}), 0);
    // Between them the two calls clear the pending flag once and defer one fade.
    EXPECT_EQ(m_link.pendingSet, (std::vector<bool>{false}));
    EXPECT_EQ(m_link.deferredFades, 1);

    // 0 is a real count and has to be passed on, so the limit lies between -1 and 0.
    for (const std::int32_t count : {-1, 0, 3}) {
        ASSERT_EQ(Call(763, {IntArg(count)}), 0);
    }
    EXPECT_EQ(m_link.suppressCounts, (std::vector<std::int32_t>{0, 3})) << "-1 changes nothing";

    // The number is padded to two digits behind a fixed stem: 7 becomes "scriptloop07", 12 stays
    // "scriptloop12" and 0 becomes "scriptloop00".
    for (const std::int32_t animation : {7, 12, 0}) {
        ASSERT_EQ(Call(738, {TextArg("tw_quay_01"), IntArg(animation)}), 0);
    }
    ASSERT_EQ(Call(738, {TextArg(""), IntArg(1)}), 0);
    EXPECT_EQ(m_link.roomAnimations, (std::vector<std::pair<std::string, std::string>>{
                                         {"tw_quay_01", "scriptloop07"},
                                         {"tw_quay_01", "scriptloop12"},
                                         {"tw_quay_01", "scriptloop00"}}));

    // Rumble: the client's answer comes back.
    ASSERT_EQ(Call(370, {IntArg(2)}), 0);
    // Pattern 2 is the one the link answers with 1, so this value has come from the client and is
    // not a default.
    EXPECT_EQ(PopIntResult(), 1);
    ASSERT_EQ(Call(371, {IntArg(2)}), 0);
    EXPECT_EQ(PopIntResult(), 0);

    // Enable is 1 and powered is 0, so a mix-up of the two would show in the record.
    ASSERT_EQ(Call(421, {ObjectArg(hero), IntArg(1), IntArg(0), IntArg(1)}), 0);
    ASSERT_EQ(Call(421, {ObjectArg(m_area->GetId()), IntArg(1), IntArg(1), IntArg(1)}), 0);
    // The second call names the area and leaves no record, so a single entry with the hero's
    // client id remains.
    EXPECT_EQ(m_link.powering, (std::vector<std::vector<std::int32_t>>{{client, 1, 0}})) << "creatures only";
}

// The messages to the player: feedback 204 with the text, the camera mode's
// low byte, the pop-up panels of a player character only.
TEST_F(ScriptCommandsPresentationTest, TheMessagesGoToThePlayerOfAPlayerCharacter)
{
    CQVSCreature& hero = Hero();
    // Messages sent while the hero was set up are dropped, so what follows counts just those the
    // commands send.
    m_client.received.clear();
    ASSERT_EQ(Call(374, {ObjectArg(hero.GetId()), TextArg("The tide turns")}), 0);
    EXPECT_EQ(Feedback(), (std::vector<std::uint16_t>{204}));

    // 0x103 has the low byte 3. The value is wider than a byte so that the cut is exercised.
    ASSERT_EQ(Call(504, {ObjectArg(hero.GetId()), IntArg(0x103)}), 0);
    // Take() removes what it returns, so a later check of the same kind sees new messages only.
    const auto cameras = m_client.Take(MessageMajor::Camera);
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0].minor, CQVSMessage::kCameraMode);
    // The body is checked for content and not for its exact bytes.
    ASSERT_FALSE(cameras[0].body.empty());

    // These calls are made first and the yes-or-no panel of 554 last, since the check below
    // depends on the order of sending.
    for (const std::int32_t kind : {0, 1, 2}) {
        ASSERT_EQ(Call(388, {ObjectArg(hero.GetId()), IntArg(kind)}), 0);
    }
    ASSERT_EQ(Call(554, {ObjectArg(hero.GetId()), IntArg(1), IntArg(0), IntArg(7), TextArg("Rest here?")}), 0);
    std::vector<std::uint8_t> minors;
    for (const auto& message : m_client.Take(MessageMajor::PopUpGUIPanel)) {
        minors.push_back(message.minor);
    }
    // Four calls lead to three messages, so a call may succeed without opening a panel.
    EXPECT_EQ(minors, (std::vector<std::uint8_t>{1, 3, 1}));

    // This creature is never made a player character. The list was emptied above, so one panel
    // message for it would show.
    CQVSCreature& stranger = Make<CQVSCreature>(3.0f);
    ASSERT_EQ(Call(388, {ObjectArg(stranger.GetId()), IntArg(0)}), 0);
    EXPECT_TRUE(m_client.Take(MessageMajor::PopUpGUIPanel).empty()) << "no player character";
}

// A player character leaves its faction for one of its own; another
// creature stays where it is.
TEST_F(ScriptCommandsPresentationTest, APlayerCharacterLeavesItsFactionForOneOfItsOwn)
{
    CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
    // The faction with id 2 is dereferenced below, so it has to exist before the creatures are
    // enrolled.
    factions.SetFactionCount(4);
    CQVSCreature& hero = Hero();
    CQVSCreature& companion = Make<CQVSCreature>(2.0f);
    CQVSFaction& crew = *factions.GetFactionById(2);
    // Both creatures start in the same faction, so what happens to them differs by the player
    // character mark alone.
    crew.EnrollMember(hero.GetId(), 1);
    crew.EnrollMember(companion.GetId(), 1);
    // The companion goes first, while the hero is still a member, so its refusal does not depend
    // on the hero having left.
    ASSERT_EQ(Call(573, {ObjectArg(companion.GetId())}), 0);
    EXPECT_EQ(crew.IsMember(companion.GetId()), 1) << "no player character";
    ASSERT_EQ(Call(573, {ObjectArg(hero.GetId())}), 0);
    EXPECT_EQ(crew.IsMember(hero.GetId()), 0);
    // The hero leaves alone; the rest of the faction is not moved or removed with it.
    EXPECT_EQ(crew.IsMember(companion.GetId()), 1);
    const CQVSFaction* const own = hero.LookUpFaction();
    // This check stops the test before the pointer is used in the last line.
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &crew);
    // The link has to hold from both sides: the hero finds the faction, and the faction lists the
    // hero as a member.
    EXPECT_EQ(own->IsMember(hero.GetId()), 1);
}

} // namespace
