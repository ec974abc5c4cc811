// The client's side of the feedback reports: the fields of a general
// feedback message read into a bundle by the table the server writes them by.
#include <memory>

#include "client/CQVCMessage.h"
#include "net/FeedbackFields.h"
#include "server/commands/CQVMessageData.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVRules.h"

namespace {

CExoText BaseItemName(std::int32_t baseItem)
{
    const CQVRules* const rules = GetRules();
    const CQVBaseItemTable* const table = rules != nullptr ? rules->GetBaseItemTable() : nullptr;
    const CQVBaseItemEntry* const entry = table != nullptr ? table->GetEntry(baseItem) : nullptr;
    return entry != nullptr ? entry->GetNameText() : CExoText();
}

} // namespace

std::unique_ptr<CQVMessageData> CQVCMessage::ReadFeedbackFields(std::int32_t id)
{
    const auto fields = FeedbackFields::ForId(id);
    if (fields.empty()) {
        return nullptr;
    }
    auto data = std::make_unique<CQVMessageData>();
    for (const FeedbackFields::Field& field : fields) {
        switch (field.kind) {
        case FeedbackFields::Kind::ObjectId: data->SetObjectId(field.readerSlot, static_cast<ObjectId>(ReadUInt64()));
            break;
        case FeedbackFields::Kind::Int32: data->SetInt(field.readerSlot, ReadInt32(32)); break;
        case FeedbackFields::Kind::Float: data->SetFloat(field.readerSlot, ReadFloat(32)); break;
        case FeedbackFields::Kind::Text: data->SetText(field.readerSlot, ReadText(32)); break;
        case FeedbackFields::Kind::ItemName:
            data->SetText(field.readerSlot, ReadBool() ? ReadLocText() : BaseItemName(ReadUInt8(8)));
            break;
        }
    }
    return data;
}
