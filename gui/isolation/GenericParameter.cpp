/*
 * Keeps descriptions, current values and name copies in three containers that share one index, so
 * they must grow and be cleared together.
 */
#include "gui/isolation/GenericParameter.h"

#include <cstdio>

void GenericParameter::clearParameterDescriptions()
{
    m_descriptions.clear();
    m_values.clear();
    m_names.clear();
}

void GenericParameter::addParameterDescriptions(const ParameterDescription* list, std::size_t count)
{
    if (list == nullptr)
        return;
    for (std::size_t i = 0; i < count; ++i)
    {
        const ParameterDescription& record = list[i];
        m_names.emplace_back(record.name != nullptr ? record.name : "");
        ParameterDescription copy = record;
        // The copy points at the store's own string, so the caller's name may disappear after the
        // call.
        copy.name = m_names.back().c_str();
        m_descriptions.push_back(copy);
        m_values.push_back(record.value);
    }
}

int GenericParameter::getNumParameter()
{
    return static_cast<int>(m_descriptions.size());
}

void GenericParameter::setParameter(int index, double& value)
{
    if (holds(index))
        m_values[static_cast<std::size_t>(index)] = value;
}

double GenericParameter::getParameter(int index)
{
    return holds(index) ? m_values[static_cast<std::size_t>(index)] : 0.0;
}

std::string GenericParameter::getValueExpression(int, const double& value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%4.1f", value);
    // Width 4 pads short numbers, so 3.14159 becomes " 3.1"; long ones are cut, so 1234567890.12
    // becomes "1234567890".
    return std::string(text).substr(0, 10);
}

IParameter::ParameterDescription* GenericParameter::getParameterDescription(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_descriptions.size())
        return &m_descriptions[static_cast<std::size_t>(index)];
    // Refilled on each such request, so what an earlier caller wrote into the record does not
    // reach the next one.
    m_outside = { "----", 0.0, 0.0, 0.0 };
    return &m_outside;
}
