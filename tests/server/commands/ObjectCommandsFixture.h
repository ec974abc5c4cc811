// The world of the commands that find, walk, query and set objects: the
// engine-command world, with its command-table check, and objects placed in
// its area's x-sorted list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandTable.h"
#include "server/commands/ObjectTypeMask.h"
#include "server/app/CQVSModule.h"
#include "server/creatures/CQVSCreature.h"

class ObjectCommandsFixture : public CommandCasesFixture {
protected:
    void SetUp() override
    {
        CommandCasesFixture::SetUp();
        Core().module->SetCurrentArea(m_area.get());
    }

    void TearDown() override
    {
        Core().module->SetCurrentArea(nullptr);
        CommandCasesFixture::TearDown();
    }

    // An object of the test at the point, in the area's object list.
    template <typename T>
    T& Place(const Vector& position)
    {
        T& object = Make<T>(position.x);
        object.SetPosition(position, 0, 1);
        m_area->AttachObject(object.GetId(), 0);
        return object;
    }

    // Runs the assembled script for the caller and gives the int it left;
    // -12345 when it left none.
    std::int32_t RunForInt(const std::string& name, const std::string& source, ObjectId caller)
    {
        AddScriptText(name, source);
        std::int32_t type = 0;
        std::int32_t value = -12345;
        EXPECT_EQ(Machine().RunNamedScript(name.c_str(), caller, 1), 1);
        EXPECT_EQ(Machine().GetIntResult(type, value), 1);
        return value;
    }
};
