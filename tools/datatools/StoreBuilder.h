// Builder of store templates ("UTM " field files): a tag, a name, the
// mark-up and mark-down, the open script, what the screen offers and the
// goods, each an item template and whether the store never runs out of it.
// The demo keeps each template as lines of text:
//
//   tag <tag>
//   name <text...>
//   markup <percent>  /  markdown <percent>
//   script <open script>
//   buysell <flag>
//   sells <item template> [infinite]       (once per good)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datatools/GffBuilder.h"

namespace DataTools {

struct StoreGood {
    std::string item{};
    bool infinite = false;
    // The element's "ObjectId"; none is written when 0.
    std::uint32_t objectId = 0;
};

struct StoreTemplate {
    std::string tag{};
    std::string name{};
    std::int32_t markUp = 100;
    std::int32_t markDown = 50;
    std::string onOpenStore{};
    std::uint8_t buySellFlag = 3;
    std::vector<StoreGood> goods{};
};

GffStruct StoreTemplateStruct(const StoreTemplate& store, std::uint32_t structId = GffLayout::kRootStructId);
std::string BuildStoreTemplate(const StoreTemplate& store);

// False, with the line's number in the error, for a malformed line.
bool ParseStoreText(const std::string& text, StoreTemplate& store, std::string& error);

} // namespace DataTools
