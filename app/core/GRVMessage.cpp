/*
 * Carries three integers and an owner pointer, stored as given.
 */
#include "app/core/GRVMessage.h"

CGRVMessage::CGRVMessage(int code, int value, int value2, void* owner)
    : m_iCode(code), m_iValue(value), m_iValue2(value2), m_pOwner(owner)
{
}

CGRVMessage::~CGRVMessage() = default;
