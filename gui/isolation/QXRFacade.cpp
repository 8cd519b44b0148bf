/*
 * Translates between the small ids of the QXR editor and the effect manager. Ids 0 to 2 go to
 * dedicated manager calls, while ids 3 to 12 are looked up in one table that serves reads, writes
 * and range queries, and is searched backwards when the manager announces a change. Callbacks from
 * the manager end in report, which drops them while no delegate is set. The object joins the
 * manager's listeners when it is created, so the manager has to exist before the first
 * getInstance.
 */
#include "gui/isolation/QXRFacade.h"

#include "effects/manager/TUEffectManager.h"

#include <cmath>

namespace Tumbra
{
namespace
{
// Where ids 3 to 12 live in the effect manager.
struct SManagerParameter
{
    int group;
    int parameter;
};

constexpr int kOwnIds = 3;
// Rows stand in the order of the ids, starting with id 3: id 5 uses row 5 - 3 = 2, canceler
// parameter 7. A new id needs its row at the matching place, or the ids after it address the wrong
// setting.
constexpr SManagerParameter kManagerParameters[QXRFacade::kNumParameters - kOwnIds] = {
    { CTUEffectManager::kGroupCanceler, 0 },   // mode
    { CTUEffectManager::kGroupCanceler, 6 },   // band minimum
    { CTUEffectManager::kGroupCanceler, 7 },   // band maximum
    { CTUEffectManager::kGroupCanceler, 2 },   // beam type
    { CTUEffectManager::kGroupCanceler, 4 },   // beam direction
    { CTUEffectManager::kGroupCanceler, 3 },   // beam width
    { CTUEffectManager::kGroupCanceler, 5 },   // beam gain
    { CTUEffectManager::kGroupLoudness, 0 },   // Lo/Hi boost
    { CTUEffectManager::kGroupFinalMixer, 1 }, // guitar pan
    { CTUEffectManager::kGroupCanceler, 9 },   // version
};

const SManagerParameter* managerParameter(int id) noexcept
{
    // Null for ids 0 to 2 as well as for ids out of range; callers then fall back to zero, an
    // empty string or no write.
    return id >= kOwnIds && id < QXRFacade::kNumParameters ? &kManagerParameters[id - kOwnIds] : nullptr;
}

// A whole number from a value, 0 for one that is not finite.
int truncated(double value) noexcept
{
    if (!std::isfinite(value))
        return 0;
    // The clamp comes before the cast because a double beyond the range of int has no defined
    // result; 2.9 gives 2 and -0.7 gives 0.
    return static_cast<int>(std::trunc(std::fmax(-1.0e9, std::fmin(1.0e9, value))));
}
} // namespace

std::unique_ptr<QXRFacade> QXRFacade::singletonHolder;

QXRFacade* QXRFacade::getInstance()
{
    // The constructor is private, which rules out make_unique here. The test and the creation are
    // not guarded, so the first call must not be made from two threads at once.
    if (singletonHolder == nullptr)
        singletonHolder.reset(new QXRFacade());
    return singletonHolder.get();
}

QXRFacade::QXRFacade() : m_pManager(CGRVSingleton<CTUEffectManager>::sm_pInstance)
{
    jassert(m_pManager != nullptr);
    if (m_pManager != nullptr)
        m_pManager->AddListener(this);
}

QXRFacade::~QXRFacade()
{
    // The manager may have gone first at shut-down; then there is no list to leave.
    if (m_pManager != nullptr && CGRVSingleton<CTUEffectManager>::sm_pInstance == m_pManager)
        m_pManager->RemoveListener(this);
    // Deleted at JUCE's shut-down rather than through the holder: the holder
    // must not delete it again.
    if (singletonHolder.get() == this)
        (void)singletonHolder.release();
}

int QXRFacade::idOf(int group, int parameter) noexcept
{
    for (int id = kOwnIds; id < kNumParameters; ++id)
    {
        const SManagerParameter& p = kManagerParameters[id - kOwnIds];
        if (p.group == group && p.parameter == parameter)
            return id;
    }
    return -1;
}

void QXRFacade::setParameter(Parameter id, double value)
{
    if (m_pManager == nullptr)
        return;
    switch (id)
    {
    case kOnOff:
        // Only a whole part of 1 lifts the bypass: 1.9 turns isolation on, while 0, 2 or NaN turn
        // it off.
        if (truncated(value) == 1)
            m_pManager->DisableQXRBypass(false);
        else
            m_pManager->EnableQXRBypass(false);
        return;
    case kPosition:
        m_pManager->setQXRPosition(truncated(value));
        return;
    case kInstrument:
        m_pManager->setQXRInstrument(truncated(value));
        return;
    default:
        if (const SManagerParameter* p = managerParameter(id))
            m_pManager->SetParameter(p->group, p->parameter, value, -1, true);
        return;
    }
}

double QXRFacade::getParameter(Parameter id) const
{
    if (m_pManager == nullptr)
        return 0.0;
    switch (id)
    {
    case kOnOff:
        // Bypass is the reverse of the on/off id, here as in the passed and bypassed callbacks.
        return m_pManager->GetQXRSettings().isBypass() ? 0.0 : 1.0;
    case kPosition:
        return m_pManager->getQXRPosition();
    case kInstrument:
        return m_pManager->getQXRInstrument();
    default:
        if (const SManagerParameter* p = managerParameter(id))
            return m_pManager->GetParameter(p->group, p->parameter, -1);
        return 0.0;
    }
}

juce::String QXRFacade::getParameterString(Parameter id) const
{
    const SManagerParameter* p = managerParameter(id);
    return p != nullptr && m_pManager != nullptr ? m_pManager->GetParameterString(p->group, p->parameter, -1)
                                                 : juce::String();
}

double QXRFacade::getMinValue(Parameter id) const
{
    // Ids 0 to 2 have no row and so get 0, which is also their lowest value.
    const SManagerParameter* p = managerParameter(id);
    return p != nullptr && m_pManager != nullptr ? m_pManager->GetMinValue(p->group, p->parameter, -1, -1) : 0.0;
}

double QXRFacade::getMaxValue(Parameter id) const
{
    static constexpr double kOwnMaxima[kOwnIds] = { 1.0, 3.0, 8.0 };
    if (id >= 0 && id < kOwnIds)
        return kOwnMaxima[id];
    const SManagerParameter* p = managerParameter(id);
    return p != nullptr && m_pManager != nullptr ? m_pManager->GetMaxValue(p->group, p->parameter, -1, -1) : 0.0;
}

double QXRFacade::getIntervalValue(Parameter id) const
{
    if (id >= 0 && id < kOwnIds)
        return 1.0;
    const SManagerParameter* p = managerParameter(id);
    return p != nullptr && m_pManager != nullptr ? m_pManager->GetIntervalValue(p->group, p->parameter, -1, -1)
                                                 : 0.0;
}

void QXRFacade::report(int id, double value)
{
    if (m_pDelegate != nullptr)
        m_pDelegate->valueChanged(id, value);
}

void QXRFacade::OnTUEffectQXRProgramChanged(CTUEffectManager*)
{
    // Each id is read back from the manager and sent as a change of its own. The delegate is
    // tested before each read, so one cleared from within a callback also ends the remaining
    // reads.
    for (int id = 0; id < kNumParameters; ++id)
        if (m_pDelegate != nullptr)
            report(id, getParameter(static_cast<Parameter>(id)));
}

void QXRFacade::OnTUEffectGRemPassed(CTUEffectManager*)
{
    report(kOnOff, 1.0);
}

void QXRFacade::OnTUEffectGRemBypassed(CTUEffectManager*)
{
    report(kOnOff, 0.0);
}

void QXRFacade::OnTUEffectSetParameterSend(CTUEffectManager*, int group, int parameter, int, double value, double)
{
    // A parameter without a table row is reported as id -1, so the delegate has to expect that id.
    // The value passed on is the plain one, not the normalised one.
    report(idOf(group, parameter), value);
}

void QXRFacade::qxrInstrumentChanged(CTUEffectManager* manager)
{
    if (manager != nullptr)
        report(kInstrument, manager->getQXRInstrument());
}

void QXRFacade::qxrPositionChanged(CTUEffectManager* manager)
{
    if (manager != nullptr)
        report(kPosition, manager->getQXRPosition());
}
} // namespace Tumbra
