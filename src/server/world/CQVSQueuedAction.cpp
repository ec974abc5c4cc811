/*
 * Builds the typed parameters of a queued action and reads them back by index and type. The
 * factories put a number or object id into one 32-bit word, while text and continuations have
 * members of their own. SetParameter and SetParameters fill the list and set the count, and every
 * typed read passes through Has, which checks both count and type. A failed read leaves the
 * caller's variable unchanged.
 */
#include "server/world/CQVSQueuedAction.h"

#include <bit>
#include <utility>


CQVSActionParameter CQVSActionParameter::Int(std::int32_t value)
{
    CQVSActionParameter parameter;
    parameter.type = kInt;
    parameter.word = static_cast<std::uint32_t>(value);
    return parameter;
}

CQVSActionParameter CQVSActionParameter::Float(float value)
{
    CQVSActionParameter parameter;
    parameter.type = kFloat;
    // Keeps the bit pattern, not a rounded number: 1.0f is stored as 0x3F800000, and GetFloat
    // turns it back exactly.
    parameter.word = std::bit_cast<std::uint32_t>(value);
    return parameter;
}

CQVSActionParameter CQVSActionParameter::Object(ObjectId value)
{
    CQVSActionParameter parameter;
    parameter.type = kObject;
    parameter.word = value;
    return parameter;
}

CQVSActionParameter CQVSActionParameter::Text(const CExoText& value)
{
    CQVSActionParameter parameter;
    parameter.type = kText;
    parameter.text = value;
    return parameter;
}

CQVSActionParameter CQVSActionParameter::Continuation(std::unique_ptr<CScriptContinuation> value)
{
    CQVSActionParameter parameter;
    parameter.type = kContinuation;
    parameter.continuation = std::move(value);
    return parameter;
}

bool CQVSQueuedAction::SetParameter(std::uint32_t index, CQVSActionParameter parameter)
{
    if (index >= kParameterSlots) {
        return false;
    }
    // The count follows the last index set, even downwards, so fill the slots in rising order.
    // Setting index 1 after index 4 makes the count 2 and hides slots 2 to 4 from the reads.
    parameterCount = static_cast<std::uint16_t>(index + 1);
    if (m_parameters.size() <= index) {
        m_parameters.resize(index + 1);
    }
    m_parameters[index] = std::move(parameter);
    return true;
}

void CQVSQueuedAction::SetParameters(std::vector<CQVSActionParameter> parameters)
{
    std::size_t count = 0;
    // An int, a none and a text give a count of 1: the text behind the gap is dropped by the
    // resize.
    while (count < parameters.size() && count < kParameterSlots &&
           parameters[count].type != CQVSActionParameter::kNone) {
        ++count;
    }
    parameters.resize(count);
    m_parameters = std::move(parameters);
    parameterCount = static_cast<std::uint16_t>(count);
}

bool CQVSQueuedAction::Has(std::uint32_t index, std::uint32_t parameterType) const
{
    // Both bounds are tested before the element is touched, as the count and the list's size can
    // differ.
    return index < parameterCount && index < m_parameters.size() && m_parameters[index].type == parameterType;
}

bool CQVSQueuedAction::GetInt(std::uint32_t index, std::int32_t& value) const
{
    if (!Has(index, CQVSActionParameter::kInt)) {
        return false;
    }
    value = static_cast<std::int32_t>(m_parameters[index].word);
    return true;
}

bool CQVSQueuedAction::GetFloat(std::uint32_t index, float& value) const
{
    if (!Has(index, CQVSActionParameter::kFloat)) {
        return false;
    }
    value = std::bit_cast<float>(m_parameters[index].word);
    return true;
}

bool CQVSQueuedAction::GetObjectId(std::uint32_t index, ObjectId& value) const
{
    if (!Has(index, CQVSActionParameter::kObject)) {
        return false;
    }
    value = m_parameters[index].word;
    return true;
}

bool CQVSQueuedAction::GetText(std::uint32_t index, CExoText& value) const
{
    if (!Has(index, CQVSActionParameter::kText)) {
        return false;
    }
    value = m_parameters[index].text;
    return true;
}

// The action keeps ownership of what it returns. Null means a wrong index or type, or a
// continuation already taken.
CScriptContinuation* CQVSQueuedAction::GetContinuation(std::uint32_t index) const
{
    return Has(index, CQVSActionParameter::kContinuation) ? m_parameters[index].continuation.get() : nullptr;
}

std::unique_ptr<CScriptContinuation> CQVSQueuedAction::TakeContinuation(std::uint32_t index)
{
    if (!Has(index, CQVSActionParameter::kContinuation)) {
        return nullptr;
    }
    // The slot's pointer is null after the move, so a second take returns null too.
    return std::move(m_parameters[index].continuation);
}
