// What the input object's tests share: SDL's event pump with the platform's
// routes, a base system object whose clock the test turns by hand, an input
// object with its devices acquired, and the records of one collection as
// (event, value) pairs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "exobase/CExoClock.h"
#include "exobase/CExoInput.h"
#include "exobase/CExoInputEventDesc.h"
#include "exobase/InputControls.h"
#include "platform/EntryState.h"
#include "platform/dinput/InputTestSupport.h"
#include "support/AliasedFolderFixture.h"
#include "support/ManualTimeSource.h"

namespace Zel::Test {

// Event number and value of one record.
using EventValue = std::pair<std::int32_t, std::int32_t>;
using EventValues = std::vector<EventValue>;

class ExoInputFixture : public AliasedFolderFixture {
protected:
    ExoInputFixture() : AliasedFolderFixture("INPUT", "{kApplicationSupportFolderType}\\inputtest")
    {
    }

    void SetUp() override
    {
        AliasedFolderFixture::SetUp();
        StartInputPlatform();
        m_system.GetClock().SetTimeSource(m_clock);
        EntryState& entry = GetEntryState();
        entry.pausedByBackground = false;
        entry.miniGamePauseRequest = 0;
        MakeInput();
    }

    void TearDown() override
    {
        m_input.reset();
        // Events a test pushed and did not collect go with it.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        AliasedFolderFixture::TearDown();
    }

    void MakeInput()
    {
        m_input.reset();
        m_input = std::make_unique<CExoInput>(nullptr, nullptr);
        m_input->SetAcquired(true);
    }

    // Defines an event and files it into the classes.
    void Bind(std::int32_t event, std::int32_t kind, int device, std::int32_t control,
              std::initializer_list<int> classes, std::int32_t second = kNoInputControl)
    {
        ASSERT_EQ(m_input->AddEventDesc(event, kind, device, control, second), 1) << event;
        for (const int inputClass : classes)
            ASSERT_EQ(m_input->AddEventToClass(event, inputClass), 1) << event;
    }

    // One frame: the pump, then the collection of a class after the clock
    // moved on by the milliseconds given.
    EventValues Collect(int inputClass, std::uint32_t elapsed = 16)
    {
        Pump();
        m_clock.milliseconds += elapsed;
        int count = -1;
        CExoArray<CExoInputEventRecord> records = m_input->GetEvents(count, inputClass);
        EXPECT_EQ(count, records.GetCount());
        EventValues values;
        for (int index = 0; index < records.GetCount(); ++index)
            values.emplace_back(records[index].descriptor->event, records[index].value);
        return values;
    }

    void Tap(SDL_Scancode key)
    {
        PushKey(SDL_KEYDOWN, key);
        PushKey(SDL_KEYUP, key);
    }

    ManualTimeSource m_clock;
    std::unique_ptr<CExoInput> m_input;
};

} // namespace Zel::Test
