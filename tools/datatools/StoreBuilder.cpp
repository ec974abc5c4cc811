/*
 * Takes a store template from lines of text to a "UTM " field file by way of StoreTemplate, which
 * can also be filled in code. ParseStoreText sets only what the text mentions and leaves the
 * caller's other values alone. An object id for a good can only be set in code.
 */
#include "datatools/StoreBuilder.h"

#include <sstream>

#include "datatools/TextStatements.h"

namespace DataTools {

GffStruct StoreTemplateStruct(const StoreTemplate& store, std::uint32_t structId)
{
    GffStruct root{structId, {}};
    root.fields.push_back(GffField::Text("Tag", store.tag));
    root.fields.push_back(GffField::LocText("LocName", 0xFFFFFFFF, {{0, store.name}}));
    root.fields.push_back(GffField::Int32("MarkDown", store.markDown));
    root.fields.push_back(GffField::Int32("MarkUp", store.markUp));
    root.fields.push_back(GffField::ResName("OnOpenStore", store.onOpenStore));
    root.fields.push_back(GffField::UInt8("BuySellFlag", store.buySellFlag));
    std::vector<GffStruct> goods;
    for (std::size_t index = 0; index < store.goods.size(); ++index) {
        const StoreGood& good = store.goods[index];
        // The element's struct id is its position in the goods, so the third good gets 2.
        // Reordering the goods renumbers them.
        GffStruct element{static_cast<std::uint32_t>(index), {}};
        element.fields.push_back(GffField::ResName("InventoryRes", good.item));
        element.fields.push_back(GffField::UInt8("Infinite", good.infinite ? 1 : 0));
        if (good.objectId != 0) {
            element.fields.push_back(GffField::UInt32("ObjectId", good.objectId));
        }
        goods.push_back(std::move(element));
    }
    root.fields.push_back(GffField::List("ItemList", std::move(goods)));
    return root;
}

std::string BuildStoreTemplate(const StoreTemplate& store)
{
    return BuildGff("UTM ", StoreTemplateStruct(store));
}

bool ParseStoreText(const std::string& text, StoreTemplate& store, std::string& error)
{
    return ForEachStatement(text, error, [&store](const std::string& keyword, std::istringstream& words) {
        if (keyword == "tag") {
            return static_cast<bool>(words >> store.tag);
        }
        if (keyword == "name") {
            // Takes the rest of the line, as a name may contain blanks; >> would stop after the
            // first word.
            std::getline(words >> std::ws, store.name);
            return !store.name.empty();
        }
        if (keyword == "markup") {
            return static_cast<bool>(words >> store.markUp);
        }
        if (keyword == "markdown") {
            return static_cast<bool>(words >> store.markDown);
        }
        if (keyword == "script") {
            return static_cast<bool>(words >> store.onOpenStore);
        }
        if (keyword == "buysell") {
            unsigned flag = 0;
            // Read as a number first, since >> into a uint8_t would store the digit's character
            // code. 3 is accepted, 4 refuses the line.
            if (!(words >> flag) || flag > 3) {
                return false;
            }
            store.buySellFlag = static_cast<std::uint8_t>(flag);
            return true;
        }
        if (keyword == "sells") {
            StoreGood good;
            if (!(words >> good.item)) {
                return false;
            }
            std::string infinite;
            // A failed read here only means that the optional word is absent. Any word but
            // "infinite" refuses the line, and the good is appended only after this check, so a
            // refused line adds none.
            if (words >> infinite) {
                if (infinite != "infinite") {
                    return false;
                }
                good.infinite = true;
            }
            store.goods.push_back(good);
            return true;
        }
        return false;
    });
}

} // namespace DataTools
