/*
 * Finds which built-in preset the working program already equals, and applies a preset to the
 * canceler. Both paths parse the lists afresh. The match compares numbered parameters with the
 * program's values, while loading reads each preset as an item and selects it by instrument and
 * position. Creating the singleton joins the two, feeding the matched InstPart and Pan into
 * loadPreset. Loaded values go to two places: the numbered parameters to the effect manager, and
 * position, instrument and boost to the facade.
 */
#include "gui/isolation/TUQXREasyEditPresetManager.h"

#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVNumberText.h"
#include "foundation/GRVResource.h"
#include "gui/isolation/QXRFacade.h"

namespace
{
constexpr int kCanceler = CTUEffectManager::kGroupCanceler;
// Zero-based, so a preset carries it as "Param5".
constexpr int kBeamDirectionParam = 4;
const char* const kListNames[2] = { "QXREasyEditPresets_Reduce", "QXREasyEditPresets_Extract" };

// A preset's item, released when it goes.
struct SPresetItem
{
    explicit SPresetItem(const juce::XmlElement& element) : item(new CTUQXRData(element)) { item->Extract(); }
    ~SPresetItem() { item->Release(); }
    // A copy would release the same item a second time.
    SPresetItem(const SPresetItem&) = delete;
    SPresetItem& operator=(const SPresetItem&) = delete;

    CTUQXRData* item;
};
} // namespace

std::unique_ptr<CTUQXREasyEditPresetManager> CTUQXREasyEditPresetManager::singletonHolder;

CTUQXREasyEditPresetManager* CTUQXREasyEditPresetManager::getInstance()
{
    if (singletonHolder == nullptr)
    {
        // Held before the start-up load runs, so that anything it reaches
        // finds this instance rather than making a second one.
        singletonHolder.reset(new CTUQXREasyEditPresetManager());
        CTUQXREasyEditPresetManager& created = *singletonHolder;
        const int instPart = created.getMatchedInstPart();
        const int pan = created.getMatchedPan();
        // The match may come from either list, but loadPreset looks only in the Reduce list. Its
        // result is ignored, as a miss leaves the settings alone.
        if (instPart != -1 && pan != -1)
            created.loadPreset(instPart, pan, false);
    }
    return singletonHolder.get();
}

// The manager is looked up once and the pointer is const: if it is null now, it stays null for
// this instance, and the methods below test for that.
CTUQXREasyEditPresetManager::CTUQXREasyEditPresetManager()
    : m_pManager(CGRVSingleton<CTUEffectManager>::sm_pInstance)
{
}

CTUQXREasyEditPresetManager::~CTUQXREasyEditPresetManager() = default;

int CTUQXREasyEditPresetManager::positionOfPan(int panIndex) noexcept
{
    switch (panIndex)
    {
    case 4:
        return 1;
    case 8:
        return 2;
    case 9:
        return 3;
    // Every other index, unknown ones included, falls to position 0.
    default:
        return 0;
    }
}

std::unique_ptr<juce::XmlElement> CTUQXREasyEditPresetManager::getInternalPresets(int extract) const
{
    CGRVResource* resources = CGRVSingleton<CGRVResource>::sm_pInstance;
    if (resources == nullptr)
        return nullptr;
    return std::unique_ptr<juce::XmlElement>(resources->LoadXml(kListNames[extract != 0 ? 1 : 0], "xml"));
}

double CTUQXREasyEditPresetManager::getPresetParameter(int i, const juce::XmlElement& preset)
{
    // Attribute names count from one: i = 1 reads "Param2".
    const juce::String name = "Param" + juce::String(i + 1);
    if (!preset.hasAttribute(name))
        return 0.0;
    return CGRVNumberText::ReadReal(preset.getStringAttribute(name)).value_or(0.0);
}

int CTUQXREasyEditPresetManager::numUserParams() const
{
    return m_pManager != nullptr ? m_pManager->GetNumUserParams(kCanceler, -1, -1) : 0;
}

void CTUQXREasyEditPresetManager::editParameters(const juce::XmlElement& preset, bool keepDirection)
{
    const int n = numUserParams();
    // Parameter 0 is skipped, so a count of 1 leaves nothing to set. A null manager gives 0 and
    // also stops here, which lets the loop use the pointer untested.
    if (n < 2)
        return;
    for (int i = 1; i < n; ++i)
    {
        if (keepDirection && i == kBeamDirectionParam)
            continue;
        // An absent attribute reads as 0, so it writes 0 rather than keeping the current setting.
        m_pManager->SetParameter(kCanceler, i, getPresetParameter(i, preset), -1, true);
    }
}

// The result points into one of the caller's lists, so those must outlive its use. The first match
// ends the search, and the second list is then never loaded.
const juce::XmlElement*
CTUQXREasyEditPresetManager::findMatch(std::unique_ptr<juce::XmlElement> (&lists)[2]) const
{
    const CTUQXRData* program = m_pManager != nullptr ? m_pManager->GetWorkingQXRItem() : nullptr;
    const int n = numUserParams();
    for (int extract = 0; extract < 2; ++extract)
    {
        lists[extract] = getInternalPresets(extract);
        if (lists[extract] == nullptr)
            continue;
        for (const juce::XmlElement* preset : lists[extract]->getChildIterator())
        {
            if (preset->isTextElement())
                continue;
            bool matches = true;
            // Compares exactly, with no tolerance, and stops at the first difference. Starting at
            // 1 leaves the mode out of the comparison.
            for (int i = 1; i < n && matches; ++i)
                matches = program != nullptr && getPresetParameter(i, *preset) == program->getValue(i);
            if (matches)
                return preset;
        }
    }
    return nullptr;
}

int CTUQXREasyEditPresetManager::getMatchedInstPart() const
{
    std::unique_ptr<juce::XmlElement> lists[2];
    const juce::XmlElement* preset = findMatch(lists);
    return preset != nullptr ? CGRVNumberText::ReadInteger(preset->getStringAttribute("InstPart")) : -1;
}

int CTUQXREasyEditPresetManager::getMatchedPan() const
{
    std::unique_ptr<juce::XmlElement> lists[2];
    const juce::XmlElement* preset = findMatch(lists);
    return preset != nullptr ? CGRVNumberText::ReadInteger(preset->getStringAttribute("Pan")) : -1;
}

bool CTUQXREasyEditPresetManager::loadPreset(int instrument, int panIndex, bool keepDirection)
{
    // The Reduce list serves both modes.
    const std::unique_ptr<juce::XmlElement> list = getInternalPresets(0);
    if (list == nullptr || m_pManager == nullptr)
        return false;
    Tumbra::QXRFacade* facade = Tumbra::QXRFacade::getInstance();
    const int position = positionOfPan(panIndex);

    // Points into the list held above, so it stays valid after the loop. The boost is copied out
    // because its item is released at the end of each pass.
    const juce::XmlElement* taken = nullptr;
    double loHiBoost = 0.0;
    for (const juce::XmlElement* preset : list->getChildIterator())
    {
        if (preset->isTextElement())
            continue;
        const SPresetItem read(*preset);
        // Pan index 9, for example, looks for position 3.
        if (read.item->getInstrument() == instrument && read.item->getPosition() == position)
        {
            taken = preset;
            loHiBoost = read.item->getLoHiBoost();
            break;
        }
    }
    if (taken == nullptr)
        return false;

    // Writing starts only here, once a preset has been found.
    facade->setParameter(Tumbra::QXRFacade::kPosition, position);
    editParameters(*taken, keepDirection);
    facade->setParameter(Tumbra::QXRFacade::kInstrument, instrument);
    facade->setParameter(Tumbra::QXRFacade::kLoHiBoost, loHiBoost);
    return true;
}
