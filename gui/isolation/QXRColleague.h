#pragma once

#include "gui/isolation/IParameter.h"

namespace Tumbra
{
class QXRMediator;

// Anything in the QXR editor that holds colleagues, or is one: it is handed
// the one mediator and passes it on.
class QXRColleagueContainer
{
public:
    virtual ~QXRColleagueContainer() = default;
    virtual void setMediator(QXRMediator* mediator) = 0;
};

// One widget the mediator addresses. It reports what the user did through
// QXRMediator::setParameterFrom and shows only what the mediator writes back
// through its parameters: 0 is always its value; range widgets take
// 1 minimum and 2 maximum, sliders 3 step.
class QXRColleague : public QXRColleagueContainer, public IParameter
{
public:
    // Declared again so that the mediator can call it through the colleague.
    void setParameter(int index, double& value) override = 0;
};
} // namespace Tumbra
