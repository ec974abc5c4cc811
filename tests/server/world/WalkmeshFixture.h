// What the walkmesh tests share: a resource folder (alias "ARC", directory
// "walk") with the surface-material table loaded, into which a test writes
// walkmesh and model files made by the shared builders before loading them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datatools/TwoDABuilder.h"
#include "datatools/WalkmeshBuilder.h"
#include "resources/C2DA.h"
#include "resources/ResourceManagerFixture.h"
#include "server/world/CQVRoomSurfaceMesh.h"

class WalkmeshFixture : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        UseBudget(64 * 1024 * 1024);
        Write("walk/surfacemat.2da", DataTools::BuildTextTwoDA(DataTools::SurfaceMaterialTable()));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:walk"));
        m_surfaceMaterials = std::make_unique<C2DA>("surfacemat", false);
        ASSERT_TRUE(m_surfaceMaterials->LoadTable());
    }

    void TearDown() override
    {
        m_surfaceMaterials.reset();
        ResourceManagerFixture::TearDown();
    }

    // Writes a resource file ("name.ext") into the folder and lets the
    // manager see it.
    void WriteResource(const std::string& fileName, const std::string& bytes)
    {
        Write("walk/" + fileName, bytes);
        ASSERT_TRUE(Manager().RebuildDirectorySource("ARC:walk"));
    }

    // A room mesh read from the text of the geometry, with its planes.
    std::unique_ptr<CQVRoomSurfaceMesh> TextRoom(const DataTools::WalkmeshGeometry& geometry,
                                                 const std::string& name = "room")
    {
        WriteResource(name + ".wok", DataTools::BuildRoomWalkmeshText(geometry, name));
        auto room = std::make_unique<CQVRoomSurfaceMesh>(m_surfaceMaterials.get());
        room->SetWalkmeshResName(name.c_str());
        EXPECT_EQ(room->LoadWalkmesh(0), 1);
        room->ComputeFacePlanes();
        return room;
    }

    // The Windows-style name of a file of the folder, as the writers take it.
    static std::string AliasedPath(const std::string& fileName)
    {
        return std::string(kFolder) + "\\walk\\" + fileName;
    }

    std::unique_ptr<C2DA> m_surfaceMaterials;
};
