#pragma once

#include "gui/isolation/GenericParameter.h"
#include "gui/isolation/QXRColleague.h"
#include "gui/isolation/QXRFacade.h"

#include <array>
#include <memory>

namespace juce
{
class Label;
}

namespace Tumbra
{
namespace QXR
{
class QXRTextEditMediator;
}

// The beam-direction bounds of each stereo area, in the units of the beam
// direction times 100: Min/Max of L, C, R and L-and-R, then the guitar-pan
// bounds the editor holds but does not use.
class RangeAdjuster : public IParameter
{
public:
    enum Index
    {
        kMinL, kMaxL, kMinC, kMaxC, kMinR, kMaxR, kMinLandR, kMaxLandR,
        kPanMinL, kPanMaxL, kPanMinC, kPanMaxC, kPanMinR, kPanMaxR, kPanMinLandR, kPanMaxLandR,
        kNumIndices
    };

    RangeAdjuster();
    ~RangeAdjuster() override;

    int getNumParameter() override { return m_pParameters->getNumParameter(); }
    void setParameter(int index, double& value) override { m_pParameters->setParameter(index, value); }
    double getParameter(int index) override { return m_pParameters->getParameter(index); }
    std::string getValueExpression(int index, const double& value) override
    {
        return m_pParameters->getValueExpression(index, value);
    }
    ParameterDescription* getParameterDescription(int index) override
    {
        return m_pParameters->getParameterDescription(index);
    }

private:
    std::unique_ptr<GenericParameter> m_pParameters;
};

class QXRMediatorImp;

// The one object that connects the QXR editor's widgets with the facade.
// Widgets report with setParameterFrom; the mediator turns a report into
// facade writes (an object position into a beam direction, an area or an
// instrument into an easy-edit preset). Every change of a QXR setting comes
// back through the facade to valueChanged, which writes values, ranges and
// states into the widgets and the text fields. Widgets never talk to each
// other or to the effect manager.
//
// Message thread, or a program changer that holds the message-manager lock.
class QXRMediator : public QXRFacade::Delegate
{
public:
    enum DirectionType : int
    {
        kDirectionL = 0,
        kDirectionC = 1,
        kDirectionR = 2,
        kDirectionLandR = 3,
        kNumDirections = 4
    };

    static constexpr int kNumSlots = 34;

    // One registration: a widget in a numbered slot.
    struct RegistInfo
    {
        int id;
        QXRColleague* colleague;
    };

    QXRMediator();
    ~QXRMediator() override;
    QXRMediator(const QXRMediator&) = delete;
    QXRMediator& operator=(const QXRMediator&) = delete;

    void programChanged() override {}
    void valueChanged(int id, double value) override;

    // Brings every widget into line with the current program; once, after
    // every container has registered.
    void initialize();
    void setParameterFrom(QXRColleague* colleague, int index, double value);
    // Ids outside 0 to 33 and null colleagues are left out.
    void registerColleagues(const RegistInfo* table, int count);
    void addLabelComponent(juce::Label* label);
    void removeLabelComponent(juce::Label* label);

    // What the mediator follows of the facade.
    int getDirection() const noexcept;
    int getInstrument() const noexcept;
    double getBeamValue() const noexcept;
    QXRColleague* getColleague(int slot) const noexcept;

private:
    std::unique_ptr<QXRMediatorImp> m_pImp;
};
} // namespace Tumbra
