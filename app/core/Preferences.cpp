/*
 * Keeps the user's settings as an XML tree in memory, addressed by section, parameter and
 * attribute, and reads and writes it as one file. Load has to come first: until it has built the
 * root, getters return their defaults, setters do nothing and Save fails. Every typed getter goes
 * through FindAttribute and every setter through SetAndNotify, which changes the tree and tells
 * the listeners but does not write the file; that is left to Save, ForgetAttribute and the
 * destructor. One lock guards the tree and is taken again by nested calls.
 */
#include "app/core/Preferences.h"

#include "app/core/TUUtilities.h"
#include "foundation/GRVNumberText.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "foundation/TextUtil.h"
#include "platform/FileSystem.h"
#include "platform/PlatformPaths.h"

#include <atomic>

namespace
{
constexpr const char* kRootTag = "Preferences";
constexpr const char* kVersionTag = "Version";

// Shared by all Preferences objects and atomic because it is set and read without a common lock.
// It has to be set before Load to have an effect on that load.
std::atomic<Preferences::DataCompatibilityCheck> dataCompatibilityCheck { nullptr };
} // namespace

Preferences::~Preferences()
{
    const juce::ScopedLock lock(sm_mCritical);
    // A file that could not be read was moved aside; defaults alone are not
    // written in its place, so that the user's settings are not buried.
    if (m_pRoot != nullptr && (!m_bUnread || CGRVXmlFile::Serialise(*m_pRoot) != m_loadedBytes))
        Save();
}

void Preferences::SetDataCompatibilityCheck(DataCompatibilityCheck check)
{
    dataCompatibilityCheck = check;
}

void Preferences::Load()
{
    // Held for the whole load. The methods called below take it again on the same thread, which
    // juce::CriticalSection permits.
    const juce::ScopedLock lock(sm_mCritical);

    const juce::File folder(CGRVPath::GetApplicationDataPath(true, true, "NORB", "Tumbra"));
    const auto file = folder.getChildFile(kFileName);
    const auto oldFile = folder.getChildFile(kOldFileName);

    // The older file is copied to the new name and stays. Should the copy
    // fail, the settings are still read from the older file, and the next
    // save writes them under the new name.
    const bool migrated = !file.existsAsFile() && oldFile.existsAsFile();
    if (migrated)
        platform::copyFileWhole(oldFile, file);
    const auto source = file.existsAsFile() ? file : oldFile;

    m_file = file;
    // Elements handed out earlier by GetSection or GetParam die with the old tree, so none may be
    // kept across a second Load.
    m_pRoot.reset();
    auto read = CGRVXmlFile::Load(source, kMaxFileBytes);
    m_bUnread = read.status == CGRVXmlFile::ReadStatus::unreadable;
    m_keptAside = m_bUnread ? CGRVXmlFile::MoveAside(source) : juce::File();
    m_pRoot = std::move(read.root);
    if (m_pRoot == nullptr)
        m_pRoot = std::make_unique<juce::XmlElement>(kRootTag);

    // Only sections the file lacks come from the template, each whole; a
    // section the file has is the user's and stays as it is.
    LoadTemplateFromRes();
    CGRVXmlFile::AddMissingSections(*m_pRoot, m_pTemplate.get());

    // The older generation kept the last song by identifiers this one does
    // not share.
    if (migrated)
        if (auto* autoload = m_pRoot->getChildByName("Autoload"))
        {
            autoload->removeAttribute("SongID");
            autoload->removeAttribute("SongSourceListID");
        }

    // A stored but empty path is filled in just like a missing one. This goes through
    // SetAttribute, so listeners are already called while Load is running.
    if (GetStringAttribute("ITunes", "Settings", "LibraryPath", {}).isEmpty())
        SetAttribute("ITunes", "Settings", "LibraryPath",
                     platform::homeFolder() + "/Music/iTunes/iTunes Music Library.xml");

    // Runs once the missing sections are in place and before the snapshot below, so what it
    // changes counts as loaded state and not as a change by the user.
    if (const auto check = dataCompatibilityCheck.load())
        check(*m_pRoot);
    // The destructor compares against this text after an unreadable file: only a tree that has
    // changed since is written.
    m_loadedBytes = CGRVXmlFile::Serialise(*m_pRoot);
}

bool Preferences::Save(juce::String* error)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pRoot == nullptr)
        return false;

    // Stamped on every save, in an attribute with the same name as its element; the element is
    // created the first time.
    auto* version = m_pRoot->getChildByName(kVersionTag);
    if (version == nullptr)
        version = m_pRoot->createNewChildElement(kVersionTag);
    version->setAttribute(kVersionTag, CTUGetVersion::getVersion(true));

    if (!CGRVXmlFile::Write(*m_pRoot, m_file, error))
        return false;
    // Cleared only after a successful write; after a failed one the destructor still applies its
    // comparison.
    m_bUnread = false;
    return true;
}

juce::File Preferences::GetFileKeptAside() const
{
    const juce::ScopedLock lock(sm_mCritical);
    // Empty unless the last Load met an unreadable file.
    return m_keptAside;
}

// Removes an attribute from the tree and the current file, then from the older file and the copies
// set aside. If the current file cannot be saved it returns at once, leaving the others untouched.
// An attribute the tree lacks does not end the work, as the other files may still hold it.
// Listeners are not told.
bool Preferences::ForgetAttribute(const juce::String& section, const juce::String& parameter,
                                  const juce::String& attribute)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (auto* element = GetParam(section, parameter, false); element != nullptr && element->hasAttribute(attribute))
    {
        element->removeAttribute(attribute);
        if (!Save())
            return false;
    }
    const auto oldFile = m_file.getSiblingFile(kOldFileName);
    // Gathers the results of the remaining steps: a failure makes the answer false, but the other
    // files are still worked through.
    bool forgotten = true;
    // Load leaves the older file in place and reads it whenever the current one is absent, so a
    // value left there could come back.
    if (oldFile.existsAsFile())
    {
        const auto old = CGRVXmlFile::Read(oldFile, kMaxFileBytes);
        auto* oldSection = old != nullptr ? old->getChildByName(section) : nullptr;
        auto* oldElement = oldSection != nullptr ? oldSection->getChildByName(parameter) : nullptr;
        if (oldElement != nullptr && oldElement->hasAttribute(attribute))
        {
            oldElement->removeAttribute(attribute);
            forgotten = CGRVXmlFile::Write(*old, oldFile);
        }
    }
    // A damaged file kept aside for the user still holds what it held: what
    // is forgotten leaves those copies too, the rest of them kept as they are.
    for (const auto& kept : { m_file, oldFile })
        for (const auto& copy : CGRVXmlFile::KeptAsideCopies(kept))
            forgotten = CGRVXmlFile::ForgetAttributeInText(copy, attribute) && forgotten;
    return forgotten;
}

juce::File Preferences::GetFile() const
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_file;
}

void Preferences::LoadTemplateFromRes()
{
    const juce::ScopedLock lock(sm_mCritical);
    // Loaded once and kept for later loads. With no resource object yet, the template stays null
    // and the next call tries again.
    if (m_pTemplate == nullptr && CGRVResource::sm_pInstance != nullptr)
        m_pTemplate.reset(CGRVResource::sm_pInstance->LoadXml("PreferencesTemplate", "xml"));
}

// The element returned belongs to the tree, and the lock is released on return. It stays valid
// until Load rebuilds the tree or the section is replaced.
juce::XmlElement* Preferences::GetSection(const juce::String& section, bool create)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pRoot == nullptr)
        return nullptr;
    if (auto* element = m_pRoot->getChildByName(section))
        return element;
    if (!create || !juce::XmlElement::isValidXmlName(section))
        return nullptr;
    return m_pRoot->createNewChildElement(section);
}

void Preferences::ReplaceSection(juce::XmlElement* section)
{
    const juce::ScopedLock lock(sm_mCritical);
    if (section == nullptr || m_pRoot == nullptr)
        return;
    // Already part of the tree (its own section handed back): replacing it
    // with itself would delete it.
    if (section == m_pRoot.get() || m_pRoot->findParentElementOf(section) != nullptr)
        return;

    // From here the tree owns the section passed in; a section of the same name is deleted, and
    // pointers into it with it.
    if (auto* existing = m_pRoot->getChildByName(section->getTagName()))
        m_pRoot->replaceChildElement(existing, section);
    else
        m_pRoot->addChildElement(section);
}

juce::XmlElement* Preferences::GetParam(const juce::String& section, const juce::String& parameter, bool create)
{
    const juce::ScopedLock lock(sm_mCritical);
    auto* element = GetSection(section, create);
    // An empty parameter name stands for the section itself, so attributes can sit directly on the
    // section element.
    if (element == nullptr || parameter.isEmpty())
        return element;
    if (auto* child = element->getChildByName(parameter))
        return child;
    if (!create || !juce::XmlElement::isValidXmlName(parameter))
        return nullptr;
    return element->createNewChildElement(parameter);
}

// The caller must hold the lock, because the element is read after GetParam has released its own
// hold. An empty optional means the attribute is absent, which keeps a stored empty string
// distinct from it.
std::optional<juce::String> Preferences::FindAttribute(const juce::String& section, const juce::String& parameter,
                                                       const juce::String& attribute)
{
    const auto* element = GetParam(section, parameter, false);
    if (element == nullptr || !element->hasAttribute(attribute))
        return std::nullopt;
    return element->getStringAttribute(attribute);
}

juce::String Preferences::GetStringAttribute(const juce::String& section, const juce::String& parameter,
                                             const juce::String& attribute, const juce::String& defaultValue)
{
    const juce::ScopedLock lock(sm_mCritical);
    // The default stands in for a missing attribute only; a stored empty string is returned as it
    // is.
    return FindAttribute(section, parameter, attribute).value_or(defaultValue);
}

int Preferences::GetIntAttribute(const juce::String& section, const juce::String& parameter,
                                 const juce::String& attribute, int defaultValue)
{
    const juce::ScopedLock lock(sm_mCritical);
    const auto text = FindAttribute(section, parameter, attribute);
    if (!text)
        return defaultValue;
    const auto utf8 = text->toStdString();
    // Text that is present but not a number does not lead to defaultValue; the result is then
    // whatever Text2Int makes of it.
    return CTextUtil::Text2Int(utf8.c_str(), static_cast<unsigned int>(utf8.size()));
}

double Preferences::GetDoubleAttribute(const juce::String& section, const juce::String& parameter,
                                       const juce::String& attribute, double defaultValue)
{
    const juce::ScopedLock lock(sm_mCritical);
    const auto text = FindAttribute(section, parameter, attribute);
    // NaN or an infinity in the file counts as no value.
    const auto value = text ? CGRVNumberText::ReadReal(*text) : std::nullopt;
    return value.value_or(defaultValue);
}

bool Preferences::GetBoolAttribute(const juce::String& section, const juce::String& parameter,
                                   const juce::String& attribute, bool defaultValue)
{
    const juce::ScopedLock lock(sm_mCritical);
    const auto text = FindAttribute(section, parameter, attribute);
    if (!text)
        return defaultValue;
    // Only the first character after leading blanks decides: "1", "True" and "yes" are true, while
    // "0", "on" and an empty value are false, whatever the default.
    const auto first = text->trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

template <typename Value>
void Preferences::SetAndNotify(const juce::String& section, const juce::String& parameter,
                               const juce::String& attribute, const Value& value)
{
    // Stays locked through the callbacks. A listener on this thread can read the new value back,
    // but one that waits for another thread needing the preferences would block both.
    const juce::ScopedLock lock(sm_mCritical);
    auto* element = GetParam(section, parameter, true);
    // A name that cannot be written as XML would make the whole file unreadable.
    if (element == nullptr || !juce::XmlElement::isValidXmlName(attribute))
        return;
    element->setAttribute(attribute, value);

    // The count is asked for again on each pass and the pointer checked, since a callback may
    // change the list. Listeners are called even when the value is the same as before.
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            listener->attributeChanged(section, parameter, attribute);
}

void Preferences::SetAttribute(const juce::String& section, const juce::String& parameter,
                               const juce::String& attribute, const juce::String& value)
{
    SetAndNotify(section, parameter, attribute, value);
}

void Preferences::SetAttribute(const juce::String& section, const juce::String& parameter,
                               const juce::String& attribute, int value)
{
    SetAndNotify(section, parameter, attribute, value);
}

void Preferences::SetAttribute(const juce::String& section, const juce::String& parameter,
                               const juce::String& attribute, double value)
{
    // Stored as text, which GetDoubleAttribute turns back into a number with ReadReal.
    SetAndNotify(section, parameter, attribute, CGRVNumberText::FormatReal(value));
}

bool Preferences::IsAutoRecStopEnabled()
{
    return GetBoolAttribute("Recording3", "Settings", "AutoRecStop", true);
}

void Preferences::SetAutoRecStopEnabled(bool enabled)
{
    // Written as 1 or 0, which GetBoolAttribute tells apart by the first character.
    SetAttribute("Recording3", "Settings", "AutoRecStop", enabled ? 1 : 0);
}

double Preferences::getCountingStartThreshold()
{
    // The default is the float nearest to 0.53 widened to double, about 0.52999997, so it does not
    // compare equal to 0.53. The attribute name has to match the setter's spelling exactly, or
    // saved values would no longer be found.
    return GetDoubleAttribute("Recording3", "Settings", "Threhold", static_cast<double>(0.53f));
}

void Preferences::setCountingStartThreshold(double threshold)
{
    SetAttribute("Recording3", "Settings", "Threhold", threshold);
}

int Preferences::getCountingStartCountVolume()
{
    // The default applies only while nothing is stored; no range is enforced here or in the
    // setter.
    return GetIntAttribute("Recording3", "Settings", "CountVolume", 90);
}

void Preferences::setCountingStartCountVolume(int volume)
{
    SetAttribute("Recording3", "Settings", "CountVolume", volume);
}

int Preferences::getCountingStartRecTiming()
{
    return GetIntAttribute("Recording3", "Settings", "Timing", 0);
}

void Preferences::setCountingStartRecTiming(int timing)
{
    SetAttribute("Recording3", "Settings", "Timing", timing);
}
