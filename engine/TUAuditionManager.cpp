/*
 * Keeps the user's riff list as an XML document and drives the inherited loop player with the
 * selected riff. Load reads the list, then sends the stored selection down the same path as a
 * later menu choice: SetRiffByMenuId records it, rebuilds the menu and sets the mixer level, and
 * SetSong stops the loop, loads the file and may start it. The selection lives both in the
 * settings element and in m_SelectedRiff, which SetSong reads. Play and Stop act on the loop first
 * and then notify the listeners under the pass lock.
 */
#include "engine/TUAuditionManager.h"

#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"

#include <algorithm>
#include <cmath>

// The base keeps a reference to the pass lock before the lock is built;
// nothing takes it until the decoder starts below.
CTUAuditionManager::CTUAuditionManager() : CTULoopPlayer("CTUAuditionManager", m_mPassLock)
{
    StartDecoder(kDecoderPriority);
    Load();
}

CTUAuditionManager::~CTUAuditionManager()
{
    // Listeners still get their stop notice here. Saving comes last, while the document is still
    // held.
    Stop();
    ShutDown();
    Save();
}

juce::String CTUAuditionManager::GetAuditionXmlFilePath()
{
    return juce::File(CGRVPath::GetApplicationDataPath(true, true, "NORB", "Tumbra"))
        .getChildFile("Audition.xml")
        .getFullPathName();
}

void CTUAuditionManager::Load()
{
    const juce::File file(GetAuditionXmlFilePath());
    bool replace = !file.existsAsFile();
    if (!replace)
    {
        // A list of the older layout keeps its riffs under "Preset" entries.
        const auto old = CGRVXmlFile::Read(file);
        // A file that cannot be parsed, or that lacks either element, is left in place; only a
        // "Preset" entry marks it for replacement.
        if (old != nullptr)
            if (auto* audition = old->getChildByName("Audition"))
                if (auto* riffs = audition->getChildByName("Riffs"))
                    replace = riffs->getChildByName("Preset") != nullptr;
    }
    if (replace)
        CopyTemplate("Audition_Template", file);

    // The three element pointers point into m_pDocument and live only as long as it does. Each is
    // null when its parent is missing, so later code tests just the one it uses.
    m_pDocument = CGRVXmlFile::Read(file);
    m_pAudition = m_pDocument != nullptr ? m_pDocument->getChildByName("Audition") : nullptr;
    m_pSettings = m_pAudition != nullptr ? m_pAudition->getChildByName("Settings") : nullptr;
    m_pRiffs = m_pAudition != nullptr ? m_pAudition->getChildByName("Riffs") : nullptr;
    if (m_pSettings != nullptr)
        m_SelectedRiff = juce::Uuid(m_pSettings->getStringAttribute("SelectedRiffID"));
    ReloadRiffs();
    // Loads the stored riff without starting it.
    if (m_pSettings != nullptr)
        SetRiffByMenuId(MenuIdOf(m_pSettings->getStringAttribute("SelectedRiffID")), false, false);
}

bool CTUAuditionManager::Save()
{
    if (m_pDocument == nullptr)
        return false;
    return CGRVXmlFile::Write(*m_pDocument, juce::File(GetAuditionXmlFilePath()));
}

void CTUAuditionManager::ReloadRiffs()
{
    m_RiffMenu.clear();
    if (m_pRiffs == nullptr)
        return;
    const int selected = m_pSettings != nullptr ? MenuIdOf(m_pSettings->getStringAttribute("SelectedRiffID")) : 0;
    int count = 0;
    for (auto* riff : m_pRiffs->getChildIterator())
    {
        const int id = MenuIdOf(riff->getStringAttribute("ID"));
        m_RiffMenu.addItem(id, riff->getStringAttribute("Name"), true, id == selected);
        ++count;
        // Separators follow the fifth and tenth riffs only; a longer list runs on undivided.
        if (count == 5 || count == 10)
            m_RiffMenu.addSeparator();
    }
}

juce::XmlElement* CTUAuditionManager::FindRiffByMenuId(int menuId) const
{
    return FindByMenuId(m_pRiffs, menuId);
}

juce::Uuid CTUAuditionManager::ConvertID(int menuId) const
{
    if (auto* riff = FindRiffByMenuId(menuId))
        return juce::Uuid(riff->getStringAttribute("ID"));
    return juce::Uuid(); // a fresh identifier no riff has
}

// An empty result stands for an unknown riff, absent resources or a refused name; SetRiffByMenuId
// passes it to SetSong unchecked.
juce::String CTUAuditionManager::SearchPathByID(int menuId) const
{
    auto* riff = FindRiffByMenuId(menuId);
    auto* resources = CGRVResource::sm_pInstance;
    if (riff == nullptr || resources == nullptr)
        return {};
    const juce::String name = riff->getStringAttribute("FileName");
    const juce::String type = riff->getStringAttribute("ExtensionMac");
    // The list names a file among the bundle's resources, never one outside.
    if (name.isEmpty() || !IsSafeRelativeName(name) || !IsSafeRelativeName(type))
        return {};
    return resources->GetFullPath(name, type);
}

juce::XmlElement* CTUAuditionManager::GetAuditionRiffXml(const juce::Uuid& id) const
{
    return FindById(m_pRiffs, "Riff", id);
}

void CTUAuditionManager::SetAuditionLevel(const juce::Uuid& id)
{
    if (m_pRiffs == nullptr)
        return;
    auto* effects = CTUEffectManager::sm_pInstance;
    for (auto* riff : m_pRiffs->getChildWithTagNameIterator("Riff"))
        if (juce::Uuid(riff->getStringAttribute("ID")) == id && effects != nullptr)
            if (auto* mixer = effects->GetVstInstance(7, 0, -1))
            {
                // The level counts the fader's travel in tenths: the
                // mixer's parameter runs from closed (0) to full (1).
                const double level = riff->getDoubleAttribute("Level", kDefaultLevel);
                // Level 7.5 gives 0.75 and 12 is held at 1.0; a missing or non-finite level gives
                // 5 / 10 = 0.5.
                const double travel
                    = std::clamp(std::isfinite(level) ? level / kFullLevel : kDefaultLevel / kFullLevel, 0.0, 1.0);
                mixer->setParameter(4, static_cast<float>(travel));
            }
}

bool CTUAuditionManager::SetRiffByMenuId(int menuId, bool play, bool)
{
    const juce::Uuid id = ConvertID(menuId);
    if (m_pSettings != nullptr)
    {
        m_pSettings->setAttribute("SelectedRiffID", id.toString());
        // Must precede SetSong, which ignores its identifier argument and takes the end offset
        // from the riff selected here.
        m_SelectedRiff = id;
        // The tick is stored in the menu items, so moving it means rebuilding the menu.
        ReloadRiffs();
    }
    SetAuditionLevel(id);
    return SetSong(id, SearchPathByID(menuId), play, false);
}

bool CTUAuditionManager::SetSong(const juce::Uuid&, const juce::String& path, bool play, bool)
{
    // The old loop ends before the load, so a failed load leaves the player stopped.
    Stop();
    const juce::XmlElement* riff = GetAuditionRiffXml(m_SelectedRiff);
    const int endOffset = riff != nullptr ? riff->getIntAttribute("EndOffset", 0) : 0;
    if (!LoadLoop(path, endOffset))
        return false;
    if (play)
        Play();
    return true;
}

void CTUAuditionManager::Play()
{
    StartLoop();
    // Callbacks run on the caller's thread with the decoder's lock held, so a slow listener delays
    // decoding.
    const juce::ScopedLock lock(*ObtainCriticalSection());
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            listener->OnTUAuditionManagerPlayed(this);
}

// Listeners are told even when nothing was playing, as on every SetSong.
void CTUAuditionManager::Stop()
{
    StopLoop();
    const juce::ScopedLock lock(*ObtainCriticalSection());
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            listener->OnTUAuditionManagerStopped(this);
}
