#pragma once

#include <string>

// A short list of numbered double parameters, each with a description. Every
// widget of the QXR editor exposes its state this way, so that one mediator
// can read and write any of them without knowing the widget's type.
class IParameter
{
public:
    // One parameter's description. The record does not own the name.
    struct ParameterDescription
    {
        const char* name;
        double minimum;
        double maximum;
        double value; // the start value
    };

    virtual ~IParameter() = default;

    virtual int getNumParameter() = 0;
    virtual void setParameter(int index, double& value) = 0;
    virtual double getParameter(int index) = 0;
    virtual std::string getValueExpression(int index, const double& value) = 0;
    // Never null.
    virtual ParameterDescription* getParameterDescription(int index) = 0;
};

// The description a widget answers for an index it has no description of:
// "---" with minimum, maximum and value 0. Each answer is fresh, so a caller
// that writes into the record changes nothing that later callers see.
class PlaceholderDescription
{
public:
    IParameter::ParameterDescription* get() noexcept
    {
        m_description = { "---", 0.0, 0.0, 0.0 };
        return &m_description;
    }

private:
    IParameter::ParameterDescription m_description { "---", 0.0, 0.0, 0.0 };
};
