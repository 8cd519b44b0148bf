/*
 * Runs one looping drum pattern chosen from an XML list. A menu id leads to a pattern's element,
 * the element to a file path, and the path with its end offset to the loop player in the base
 * class. The chosen id lives both in m_SelectedID and in the document's settings, so the next run
 * can start with it. The settings and patterns pointers reach into the loaded document and must be
 * looked up again when it is replaced.
 */
#include "engine/DrumPlayer.h"

#include "app/core/TUUtilities.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVXmlFile.h"

DrumPlayer* DrumPlayer::sm_pInstance = nullptr;
juce::CriticalSection DrumPlayer::sm_mInstanceLock;

DrumPlayer* DrumPlayer::getInstance()
{
    const juce::ScopedLock lock(sm_mInstanceLock);
    if (sm_pInstance == nullptr)
        sm_pInstance = new DrumPlayer();
    return sm_pInstance;
}

void DrumPlayer::deleteInstance()
{
    // The delete runs after the lock is released, because the destructor stops the loop and writes
    // a file before it takes the same lock to clear the pointer. Deleting null does nothing.
    DrumPlayer* instance = nullptr;
    {
        const juce::ScopedLock lock(sm_mInstanceLock);
        instance = sm_pInstance;
    }
    delete instance;
}

// The base is built with a reference to the pass lock before the lock
// itself is constructed; nothing takes it until the decoder starts below.
DrumPlayer::DrumPlayer() : CTULoopPlayer("DrumPlayer", m_mPassLock)
{
    StartDecoder(kDecoderPriority);
    load();
}

DrumPlayer::~DrumPlayer()
{
    stop();
    ShutDown();
    save();
    const juce::ScopedLock lock(sm_mInstanceLock);
    // JUCE can also delete the object at shutdown, through DeletedAtShutdown and past
    // deleteInstance, so the pointer is cleared here.
    if (sm_pInstance == this)
        sm_pInstance = nullptr;
}

juce::String DrumPlayer::getXmlFilePath()
{
    return juce::File(CGRVPath::GetApplicationDataPath(true, true, "NORB", "Tumbra"))
        .getChildFile("DrumPatterns.xml")
        .getFullPathName();
}

void DrumPlayer::load()
{
    const juce::File file(getXmlFilePath());
    if (!file.existsAsFile())
        CopyTemplate("DrumPatternsTemplate", file);
    m_pDocument = CGRVXmlFile::Read(file);
    m_pSettings = m_pDocument != nullptr ? m_pDocument->getChildByName("Settings") : nullptr;
    m_pPatterns = m_pDocument != nullptr ? m_pDocument->getChildByName("Patterns") : nullptr;
    if (m_pSettings != nullptr)
        m_SelectedID = juce::Uuid(m_pSettings->getStringAttribute("SelectedID"));
    // setSong rebuilds the menu too, but it is skipped when the document has no Settings element.
    reload();
    if (m_pSettings != nullptr)
        setSong(MenuIdOf(m_pSettings->getStringAttribute("SelectedID")), false, false);
}

bool DrumPlayer::save()
{
    return m_pDocument != nullptr && CGRVXmlFile::Write(*m_pDocument, juce::File(getXmlFilePath()));
}

void DrumPlayer::reload()
{
    m_PatternMenu.clear();
    if (m_pPatterns == nullptr)
        return;
    for (auto* pattern : m_pPatterns->getChildIterator())
    {
        const juce::String text = pattern->getStringAttribute("Name") + "  [BPM"
            + juce::String(pattern->getIntAttribute("BPM", 0)) + "]";
        m_PatternMenu.addItem(MenuIdOf(pattern->getStringAttribute("ID")), text, true,
                              juce::Uuid(pattern->getStringAttribute("ID")) == m_SelectedID);
    }
}

juce::XmlElement* DrumPlayer::findPatternByMenuId(int menuId) const
{
    return FindByMenuId(m_pPatterns, menuId);
}

juce::Uuid DrumPlayer::convertID(int menuId) const
{
    if (auto* pattern = findPatternByMenuId(menuId))
        return juce::Uuid(pattern->getStringAttribute("ID"));
    return juce::Uuid::null();
}

juce::XmlElement* DrumPlayer::getXmlPattern(const juce::Uuid& id) const
{
    return FindById(m_pPatterns, "Item", id);
}

// Drops the first folder and the rest from the next dot on: "Kit/Funk.v2.wav" gives "Funk" here
// and the extension "v2.wav", which getAudioFilePath joins to "Funk.v2.wav" again. A path without
// a slash gives an empty name.
juce::String DrumPlayer::getFileName(const juce::XmlElement* pattern)
{
    if (pattern == nullptr)
        return {};
    return pattern->getStringAttribute("Path").fromFirstOccurrenceOf("/", false, false).upToFirstOccurrenceOf(
        ".", false, false);
}

juce::String DrumPlayer::getFileExtension(const juce::XmlElement* pattern)
{
    if (pattern == nullptr)
        return {};
    return pattern->getStringAttribute("Path").fromFirstOccurrenceOf(".", false, false);
}

juce::String DrumPlayer::getAudioFilePath(const juce::String& fileName, const juce::String& extension)
{
    return CTUUtilities::GetPresetRhythmPatternFolderPath() + juce::File::getSeparatorString() + fileName + "."
        + extension;
}

juce::String DrumPlayer::getFilePath(int menuId) const
{
    const juce::XmlElement* pattern = findPatternByMenuId(menuId);
    // Every pattern file lies inside the pattern folder: a path that climbs
    // out of it or names an absolute place loads nothing.
    if (pattern == nullptr || !IsSafeRelativeName(pattern->getStringAttribute("Path")))
        return {};
    return getAudioFilePath(getFileName(pattern), getFileExtension(pattern));
}

juce::String DrumPlayer::getSelectedPatternName() const
{
    const juce::XmlElement* pattern = getXmlPattern(m_SelectedID);
    if (pattern == nullptr)
        return {};
    return pattern->getStringAttribute("Name") + "  [" + juce::String(pattern->getIntAttribute("BPM", 0)) + "]";
}

int DrumPlayer::getSelectedPatternBPM() const
{
    const juce::XmlElement* pattern = getXmlPattern(m_SelectedID);
    // A missing pattern counts as 0 and so falls to the default, as a stored 29 does.
    const int bpm = pattern != nullptr ? pattern->getIntAttribute("BPM", 0) : 0;
    return bpm >= 30 && bpm <= 300 ? bpm : kDefaultBPM;
}

// The id must be stored before the other overload runs, as that one reads EndOffset from the
// selected pattern. An unknown menu id selects the null id, and the selection stays changed even
// when the load fails.
bool DrumPlayer::setSong(int menuId, bool play, bool)
{
    const juce::Uuid id = convertID(menuId);
    if (m_pSettings != nullptr)
        m_pSettings->setAttribute("SelectedID", id.toString());
    m_SelectedID = id;
    reload();
    return setSong(getFilePath(menuId), play, false);
}

bool DrumPlayer::setSong(const juce::String& path, bool play, bool)
{
    // Stopping first means that a failed load leaves the player stopped, with the state change
    // already announced.
    stop();
    const juce::XmlElement* pattern = getXmlPattern(m_SelectedID);
    const int endOffset = pattern != nullptr ? pattern->getIntAttribute("EndOffset", 0) : 0;
    if (!LoadLoop(path, endOffset))
        return false;
    if (play)
        this->play();
    return true;
}

void DrumPlayer::play()
{
    StartLoop();
    notifyStateChanged();
}

void DrumPlayer::stop()
{
    StopLoop();
    notifyStateChanged();
}
