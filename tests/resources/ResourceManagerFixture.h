// The fixture of the resource manager tests: the archive test folder (alias
// "ARC") with a published resource manager on a budget the test chooses, a
// resource class that counts its objects and parses, and a holder of it for
// text files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveTestFolder.h"
#include "resources/CExoResourceManager.h"
#include "resources/CRes.h"
#include "resources/CResHelper.h"

// Data starting with this is refused by TestRes::OnDataLoaded.
inline constexpr const char* kRejectedData = "BAD";

class TestRes : public CRes {
public:
    TestRes() { ++s_live; }
    ~TestRes() override { --s_live; }

    bool OnDataLoaded() override
    {
        ++m_loads;
        const std::string data(reinterpret_cast<const char*>(GetDataPointer()),
                               static_cast<std::size_t>(GetDataSize()));
        return data.rfind(kRejectedData, 0) != 0;
    }

    int GetLoads() const { return m_loads; }
    // The resource's data as text; empty when it has none.
    std::string Data() const
    {
        return GetDataPointer() ? std::string(reinterpret_cast<const char*>(GetDataPointer()),
                                              static_cast<std::size_t>(GetDataSize()))
                                : std::string();
    }

    // TestRes objects alive.
    static inline int s_live = 0;

private:
    int m_loads = 0;
};

inline constexpr std::uint16_t kTypeTxt = 10;
using TextHolder = CResHelper<TestRes, kTypeTxt>;

// Binds a new holder to the name.
inline std::unique_ptr<TextHolder> Hold(const char* name)
{
    auto holder = std::make_unique<TextHolder>();
    holder->SetResName(name);
    return holder;
}

// Pins the holder's resource and answers its data as text, unpinning again;
// "<null>" when it cannot be pinned.
inline std::string PinnedText(TextHolder& holder)
{
    TestRes* const resource = holder.GetRes();
    const std::uint8_t* const data = resource->Pin();
    if (data == nullptr) {
        return "<null>";
    }
    const std::string text(reinterpret_cast<const char*>(data),
                           static_cast<std::size_t>(resource->GetDataSize()));
    resource->Unpin();
    return text;
}

class ResourceManagerFixture : public ArchiveTestFolder {
protected:
    static constexpr std::int64_t kDefaultBudget = 1024 * 1024;

    void SetUp() override
    {
        ArchiveTestFolder::SetUp();
        UseBudget(kDefaultBudget);
    }

    void TearDown() override
    {
        SetExoResourceManager(nullptr);
        m_manager.reset();
        EXPECT_EQ(TestRes::s_live, 0);
        ArchiveTestFolder::TearDown();
    }

    // Replaces the manager by one with the budget; no holder may be bound.
    void UseBudget(std::int64_t budget)
    {
        SetExoResourceManager(nullptr);
        m_manager = std::make_unique<CExoResourceManager>(budget);
        SetExoResourceManager(m_manager.get());
    }

    CExoResourceManager& Manager() const { return *m_manager; }

    // Writes the files (name, bytes) into the test folder's subfolder, each
    // name given its extension, and adds the subfolder as a source.
    void AddFolderFiles(const std::string& folder, const std::string& extension,
                        const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [name, bytes] : files) {
            Write(folder + "/" + name + extension, bytes);
        }
        ASSERT_TRUE(Manager().AddDirectorySource(CExoText(("ARC:" + folder).c_str())));
    }

    std::unique_ptr<CExoResourceManager> m_manager;
};
