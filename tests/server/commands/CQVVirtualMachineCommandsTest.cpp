// The command table, dispatch and the engine structures the implementer
// makes, copies, compares, frees, saves and loads.
#include "server/commands/CQVVirtualMachineCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScriptCommandsFixture.h"
#include "resources/CResGFF.h"
#include "server/rules/CGameEffectData.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CScriptEventData.h"
#include "server/commands/CScriptTalentData.h"
#include "server/commands/ScriptCommandNames.h"

namespace {

using namespace ScriptVm;

using CQVVirtualMachineCommandsTest = ScriptCommandsFixture;

// The commands whose handlers are built.
const std::vector<std::int32_t> kBuiltCommands = {1,   2,   4,   5,   67,  68,  69,  70,  71, 72,
                                                  73,  74,  75,  76,  77,  95,  96,  97,  98, 99,
                                                  100, 101, 102, 103, 141, 144, 145, 327, 560,
    // Effects, events and the action queue.
    6, 7, 8, 9, 51, 54, 78, 79, 80, 81, 82, 85, 86, 89, 90, 91, 112, 113, 114, 115, 117, 118, 119, 120, 130, 132,
    133, 134, 148, 149, 153, 154, 156, 157, 158, 159, 161, 164, 165, 170, 171, 180, 199, 207, 212, 216, 220, 224,
    244, 250, 252, 269, 270, 273, 275, 294, 295, 304, 305, 314, 321, 351, 372, 373, 387, 390, 391, 392, 402, 403,
    420, 424, 446, 447, 448, 449, 450, 451, 452, 453, 454, 457, 458, 459, 460, 463, 465, 466, 467, 469, 470, 471,
    472, 473, 477, 485, 487, 543, 675, 676, 702, 703, 710, 754, 755, 756,
    // Event objects.
    25,
    // Movement, jumping and following.
    20, 21, 22, 23, 167, 196, 214, 313, 360, 382, 383, 385, 730,
    // Number conversions and substring search.
    3, 66, 218, 219, 231,
    // Attacks, spells, feats, skills and talents.
    37, 48, 234, 287, 288, 309, 310, 338, 379, 399, 400, 404, 476, 501, 502, 503, 507, 547, 762,
    // Item actions and object creation.
    31, 32, 33, 34, 35, 135, 136, 243, 747, 766,
    // Items and inventories.
    29, 30, 138, 155, 311, 397, 398, 401, 418, 570,
    // Recorded events.
    26, 36, 105, 178, 179, 195, 245, 246, 254, 256, 257, 258, 259, 260, 261, 264, 326, 330, 336, 344, 346, 347,
    348, 349, 350, 352, 353, 376, 423, 437, 556,
    // Module, area and encounter state.
    15, 52, 210, 242, 251, 276, 278, 280, 282, 283, 291, 292, 293, 297, 405, 406, 407, 408, 410, 411, 419, 439,
    440, 441, 442, 464, 474, 558, 559, 561, 679, 681,
    // Factions and reputation.
    172, 181, 182, 183, 184, 185, 186, 187, 189, 190, 191, 192, 193, 235, 236, 237, 380, 381, 562,
    // Doors, placeables and their locks.
    325, 337, 443, 537, 538, 539, 540, 541, 546, 551,
    // Party, companions and galaxy map.
    11, 13, 126, 152, 462, 575, 577, 695, 696, 698, 699, 704, 706, 708, 709, 712, 714, 734, 740, 741, 742, 743, 744,
    753, 767,
    // The screens the client puts up: the end credits and the galaxy map.
    518, 519, 739,
    // Global variables, journal, custom tokens and script values.
    160, 268, 284, 368, 565, 579, 581, 678, 693, 761,
    // World time, areas, module travel, encounters, doors and placeables.
    12, 14, 16, 17, 18, 19, 58, 83, 238, 277, 279, 281, 296, 386, 468, 478, 481, 482, 498, 499, 509, 515, 544, 545,
    677, 771,
    // Game flow, client presentation and global values.
    194, 267, 364, 365, 369, 384, 508, 513, 523, 525, 526, 557, 564, 578, 580, 692, 701, 711, 748, 764,
    // Area ambient sound, screen effect, autosave and leader restore.
    433, 434, 435, 436, 510, 512, 567, 568, 757,
    // Area music and sound objects.
    124, 188, 413, 414, 415, 416, 425, 426, 427, 428, 429, 430, 431, 432, 569, 689, 690, 691, 745,
    // Combat and action state of creatures.
    211, 316, 317, 318, 320, 328, 361, 375, 409, 486, 489, 490, 495, 522, 721, 722, 723, 724, 725,
    // What the caller's last event recorded.
    47, 111, 222, 247, 248, 345, 438, 514, 542,
    // Effects, events, talents and combat checks.
    87, 88, 131, 146, 147, 169, 299, 301, 302, 303, 355, 356, 357, 552,
    // Strings, numbers, vectors and time conversions.
    0, 59, 60, 61, 62, 63, 64, 65, 92, 104, 121, 122, 123, 137, 142, 177, 215, 230, 232, 233, 239, 249, 272, 396,
    571,
    // Items, credits and experience.
    150, 266, 271, 322, 333, 393, 394, 444,
    // Finding objects.
    38, 197, 198, 200, 226, 227, 228, 229, 488,
    // Walking objects in areas, shapes, inventories and lists.
    93, 94, 128, 129, 262, 263, 339, 340, 548, 549, 727, 728,
    // Object and creature queries.
    27, 106, 107, 140, 168, 208, 217, 253, 289, 290, 315, 395, 455, 475, 492, 493, 497, 511, 576, 705, 713, 726, 752,
    // Object state and the caller's actions.
    10, 45, 46, 143, 162, 175, 176, 202, 323, 324, 417, 456, 680, 682, 707, 716, 729, 731, 750, 758,
    // Traps.
    527, 528, 529, 530, 531, 532, 533, 534, 535, 536, 550, 555,
    // Speech, conversation, animation, doors and placeables.
    39, 40, 43, 44, 204, 205, 206, 221, 240, 255, 300, 329, 366, 483, 484, 671, 700,
    // Party, factions, alignment, experience and journal.
    173, 201, 209, 241, 367, 389, 412, 480, 500, 572, 574, 669, 670, 672, 673, 674, 694, 697, 736, 737,
    // Creature statistics and saving throws.
    49, 50, 55, 56, 84, 108, 109, 110, 116, 125, 127, 139, 166, 274, 285, 286, 312, 331, 341, 342, 343, 358, 377,
    422, 479, 491, 494, 496, 524, 566, 732, 751,
    // Talents.
    306, 307, 308, 359, 362, 363, 735,
    // Object state, positions and distances.
    24, 28, 41, 42, 151, 163, 174, 213, 223, 225, 298, 319, 332, 334, 335, 445, 553, 715,
    // Merchants' screens.
    378,
    // The upgrade screens.
    354,
    // The track-racing and turret mini-game.
    520, 521, 582, 583, 584, 585, 586, 587, 588, 589, 590, 591, 592, 593, 594, 595, 596, 597, 598, 599, 600, 601, 602,
    603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 613, 614, 615, 616, 617, 618, 619, 620, 621, 622, 623, 624, 625,
    626, 627, 628, 629, 630, 631, 632, 633, 634, 635, 636, 637, 638, 639, 640, 641, 642, 643, 644, 645, 646, 647, 648,
    649, 650, 651, 652, 653, 654, 655, 656, 657, 658, 659, 660, 661, 662, 663, 664, 665, 666, 667, 668, 683, 684, 685,
    686, 687, 688, 717, 718,
    // Client presentation, panels and movies.
    53, 57, 203, 265, 370, 371, 374, 388, 421, 461, 504, 505, 506, 516, 517, 554, 563, 573, 719, 720, 733, 738, 746,
    749, 759, 760, 763, 765, 768, 769, 770};

TEST_F(CQVVirtualMachineCommandsTest, EveryNumberHasAHandlerAndNoneIsUnbuilt)
{
    EXPECT_TRUE(Commands().GetUnbuiltCommands().empty());
    std::vector<std::int32_t> built = kBuiltCommands;
    std::sort(built.begin(), built.end());
    EXPECT_EQ(std::adjacent_find(built.begin(), built.end()), built.end()) << "each command listed once";
    EXPECT_EQ(built.size(), static_cast<std::size_t>(kCommandCount));
    for (std::int32_t command = 0; command < kCommandCount; ++command) {
        EXPECT_NE(GetScriptCommandName(command), nullptr);
    }
    EXPECT_STREQ(GetScriptCommandName(771), "SetDoorClosed");
    EXPECT_EQ(GetScriptCommandName(kCommandCount), nullptr);

    // Numbers outside the table find no handler and log nothing.
    for (const std::int32_t outside : {kCommandCount, -1, -32768}) {
        EXPECT_EQ(Commands().DispatchCommand(outside, 0), kCommandNotFound);
    }
    EXPECT_EQ(Warnings().find("Script command"), std::string::npos);
}

TEST_F(CQVVirtualMachineCommandsTest, HandlersNeedThePublishedMachine)
{
    Machine().PushFloat(-2.0f);
    SetScriptVirtualMachine(nullptr);
    EXPECT_EQ(Commands().DispatchCommand(67, 1), kCommandArgumentFailed);
    SetScriptVirtualMachine(&Machine());
    EXPECT_EQ(Commands().DispatchCommand(67, 1), 0);
}

TEST_F(CQVVirtualMachineCommandsTest, ScriptStartsReachTheAIMaster)
{
    Commands().NoteScriptStart("k_first");
    Commands().NoteScriptStart("");
    Commands().NoteScriptStart("k_second");
    EXPECT_STREQ(AIMaster().GetStartedScripts().GetChars(), "k_first,k_second,");
}

TEST_F(CQVVirtualMachineCommandsTest, StructuresAreMadeCopiedAndCompared)
{
    for (std::int32_t type = kStructureEffect; type <= kStructureTalent; ++type) {
        SCOPED_TRACE(type);
        void* const made = Commands().CreateStructure(type);
        void* const copy = Commands().CopyStructure(type, made);
        void* const fresh = Commands().CopyStructure(type, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(Commands().StructuresEqual(type, made, copy), 1);
        EXPECT_EQ(Commands().StructuresEqual(type, made, fresh), 1);
        Commands().DestroyStructure(type, made);
        Commands().DestroyStructure(type, copy);
        Commands().DestroyStructure(type, fresh);
    }
    EXPECT_EQ(Commands().CreateStructure(4), nullptr);
    EXPECT_EQ(Commands().CopyStructure(4, nullptr), nullptr);
    // Structures of an unknown type are never equal.
    EXPECT_EQ(Commands().StructuresEqual(4, nullptr, nullptr), 0);
    EXPECT_EQ(Commands().StructuresEqual(-1, nullptr, nullptr), 0);
    EXPECT_EQ(Commands().StructuresEqual(kStructureLocation, nullptr, nullptr), 1);

    CQVSLocation here;
    CQVSLocation turned;
    turned.orientation.x = 1.0f;
    EXPECT_EQ(Commands().StructuresEqual(kStructureLocation, &here, &turned), 0);

    // Effects are the same effect when their ids are, whatever else differs.
    CGameEffectData first(1);
    CGameEffectData second(1);
    EXPECT_EQ(second.id, first.id + 1);
    auto* copy = static_cast<CGameEffectData*>(Commands().CopyStructure(kStructureEffect, &first));
    EXPECT_EQ(copy->id, first.id);
    copy->type = 30;
    EXPECT_EQ(Commands().StructuresEqual(kStructureEffect, &first, copy), 1);
    EXPECT_EQ(Commands().StructuresEqual(kStructureEffect, &first, &second), 0);
    Commands().DestroyStructure(kStructureEffect, copy);
}

TEST_F(CQVVirtualMachineCommandsTest, StructuresSurviveASaveAndLoad)
{
    CQVSLocation location;
    location.position = {1.0f, -2.0f, 3.5f};
    location.orientation = {0.0f, 1.0f, 0.0f};
    CScriptTalentData talent;
    talent.type = CScriptTalentData::kTypeFeat;
    talent.id = 44;
    talent.item = 0x123;
    CScriptEventData event;
    event.eventType = 11;
    event.SetInt(1, 7);
    event.SetText(0, "Word");
    event.SetObjectId(0, 0x55);
    CGameEffectData effect(1);
    effect.type = 30;
    effect.SetInt(3, -4);
    effect.SetText(5, "text");
    const void* structures[] = {&effect, &event, &location, &talent};

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "TEST"));
    std::vector<CResGFFStruct> parents(4);
    for (std::int32_t type = 0; type < 4; ++type) {
        ASSERT_TRUE(file.WriteStruct(parents[type], root, ("P" + std::to_string(type)).c_str(), 0));
        EXPECT_EQ(Commands().SaveStructure(type, structures[type], file, parents[type]), 1);
    }
    const std::uint64_t nextId = CGameEffectData::GetNextId();
    for (std::int32_t type = 0; type < 4; ++type) {
        SCOPED_TRACE(type);
        void* loaded = nullptr;
        ASSERT_EQ(Commands().LoadStructure(type, loaded, file, parents[type]), 1);
        EXPECT_EQ(Commands().StructuresEqual(type, loaded, structures[type]), 1);
        Commands().DestroyStructure(type, loaded);
    }
    EXPECT_EQ(CGameEffectData::GetNextId(), nextId + 1) << "a loaded effect uses up one id";

    // An unknown type still writes its empty struct, and loads nothing.
    CResGFFStruct unknown;
    ASSERT_TRUE(file.WriteStruct(unknown, root, "Unknown", 0));
    EXPECT_EQ(Commands().SaveStructure(7, &location, file, unknown), 0);
    CResGFFStruct written;
    ASSERT_TRUE(file.ReadStruct(written, unknown, "GameDefinedStrct"));
    EXPECT_EQ(file.GetStructId(written), 7u);
    EXPECT_EQ(file.GetFieldCount(written), 0);
    void* loaded = &location;
    EXPECT_EQ(Commands().LoadStructure(7, loaded, file, unknown), 0);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(Commands().LoadStructure(kStructureLocation, loaded, file, root), 0);
}

} // namespace
