#pragma once

#include "gui/isolation/IParameter.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// The ordinary parameter store: descriptions in the order they were added,
// one current value each, and the store's own copies of the names. A held
// description's name stays valid and unmoved until the descriptions are
// cleared or the store goes, however many are added later.
class GenericParameter : public IParameter
{
public:
    GenericParameter() = default;
    GenericParameter(const GenericParameter&) = delete;
    GenericParameter& operator=(const GenericParameter&) = delete;

    void clearParameterDescriptions();
    // Appends copies of count records; each record's value becomes the new
    // parameter's current value.
    void addParameterDescriptions(const ParameterDescription* list, std::size_t count);

    int getNumParameter() override;
    // An index outside the list changes nothing; descriptions keep their
    // start values.
    void setParameter(int index, double& value) override;
    // 0.0 for an index outside the list.
    double getParameter(int index) override;
    // "%4.1f" of the value, at most 10 characters; the index is not used.
    std::string getValueExpression(int index, const double& value) override;
    // "----" with minimum, maximum and value 0 for an index outside the list.
    ParameterDescription* getParameterDescription(int index) override;

private:
    bool holds(int index) const noexcept { return index >= 0 && static_cast<std::size_t>(index) < m_values.size(); }

    std::vector<ParameterDescription> m_descriptions;
    std::vector<double> m_values;
    std::deque<std::string> m_names; // a deque never moves its elements on append
    ParameterDescription m_outside { "----", 0.0, 0.0, 0.0 };
};
