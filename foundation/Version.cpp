/*
 * Keeps a set of named values in one XML tree in memory and merges the values set here into a file
 * that other programs may write too. createFile picks the path and Load fills the tree, so they
 * run in that order before getters and setters are useful. Setters change the tree and also record
 * the key in m_changes, and Save uses that record to decide what to put over the file's current
 * content. One static lock guards the tree, the record and the path.
 */
#include "foundation/Version.h"

#include "foundation/GRVNumberText.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"

namespace
{
constexpr const char* kRootTag = "Version";

// Writes to the tree, so getters see the value at once, and to the change record, so Save carries
// it to the file. A key set twice keeps one entry with its last value. Callers hold the lock.
void setAttributeOn(juce::XmlElement* root, juce::StringPairArray& changes, const juce::String& key,
                    const juce::String& value)
{
    if (root == nullptr || !juce::XmlElement::isValidXmlName(key))
        return;
    root->setAttribute(key, value);
    changes.set(key, value);
}
} // namespace

CVersion::~CVersion()
{
    // Save takes this lock again; juce::CriticalSection is re-entrant, so the nested lock on the
    // same thread does not block.
    const juce::ScopedLock lock(sm_mCritical);
    // With no recorded changes the file is not touched at all.
    if (m_pRoot != nullptr && m_changes.size() > 0)
        Save();
    m_pRoot.reset();
    m_pTemplate.reset();
}

void CVersion::createFile(const juce::String& companyFolder, const juce::String& fileName)
{
    const juce::ScopedLock lock(sm_mCritical);
    const auto folder = CGRVPath::GetApplicationDataPath(true, true, companyFolder, {});
    m_file = juce::File(folder + "/" + fileName + ".xml");
}

void CVersion::Load(bool readOnly)
{
    const juce::ScopedLock lock(sm_mCritical);
    m_bReadOnly = readOnly;
    // Changes recorded before a reload are dropped together with the old tree, so a later Save
    // cannot write them.
    m_changes.clear();
    m_pRoot.reset();
    if (m_file != juce::File())
    {
        auto read = CGRVXmlFile::Load(m_file, kMaxFileBytes);
        // A read-only store leaves the unreadable file in place and simply goes on with an empty
        // root.
        if (read.status == CGRVXmlFile::ReadStatus::unreadable && !readOnly)
            CGRVXmlFile::MoveAside(m_file);
        m_pRoot = std::move(read.root);
    }
    if (m_pRoot == nullptr)
        m_pRoot = std::make_unique<juce::XmlElement>(kRootTag);
    LoadTemplateFromRes();
}

void CVersion::LoadTemplateFromRes()
{
    const juce::ScopedLock lock(sm_mCritical);
    // The resources are created before the store; a program without them
    // simply has no template.
    if (m_pTemplate == nullptr && CGRVResource::sm_pInstance != nullptr)
        m_pTemplate.reset(CGRVResource::sm_pInstance->LoadXml("Version_Template", "xml"));
}

juce::String CVersion::GetStringAttribute(const juce::String& key, const juce::String& defaultValue) const
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_pRoot != nullptr ? m_pRoot->getStringAttribute(key, defaultValue) : defaultValue;
}

int CVersion::GetIntAttribute(const juce::String& key, int defaultValue) const
{
    const juce::ScopedLock lock(sm_mCritical);
    // The default covers only a missing key. Text that is present goes to ReadInteger, whose
    // result is returned as it is.
    if (m_pRoot == nullptr || !m_pRoot->hasAttribute(key))
        return defaultValue;
    return CGRVNumberText::ReadInteger(m_pRoot->getStringAttribute(key));
}

double CVersion::GetDoubleAttribute(const juce::String& key, double defaultValue) const
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pRoot == nullptr || !m_pRoot->hasAttribute(key))
        return defaultValue;
    // Unlike the integer form, text that ReadReal gives no value for also yields the default.
    return CGRVNumberText::ReadReal(m_pRoot->getStringAttribute(key)).value_or(defaultValue);
}

bool CVersion::GetBoolAttribute(const juce::String& key, bool defaultValue) const
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_pRoot != nullptr ? m_pRoot->getBoolAttribute(key, defaultValue) : defaultValue;
}

void CVersion::SetAttribute(const juce::String& key, const juce::String& value)
{
    const juce::ScopedLock lock(sm_mCritical);
    setAttributeOn(m_pRoot.get(), m_changes, key, value);
}

void CVersion::SetAttribute(const juce::String& key, int value)
{
    const juce::ScopedLock lock(sm_mCritical);
    setAttributeOn(m_pRoot.get(), m_changes, key, juce::String(value));
}

void CVersion::SetAttribute(const juce::String& key, double value)
{
    const juce::ScopedLock lock(sm_mCritical);
    setAttributeOn(m_pRoot.get(), m_changes, key, CGRVNumberText::FormatReal(value));
}

bool CVersion::Save()
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pRoot == nullptr || m_file == juce::File() || m_bReadOnly)
        return false;

    // Another program may have written the file since Load: its keys are
    // kept, only this program's own are put over them. A file that turned
    // unreadable meanwhile is kept aside, and the tree in memory written.
    auto read = CGRVXmlFile::Load(m_file, kMaxFileBytes);
    if (read.status == CGRVXmlFile::ReadStatus::unreadable)
        CGRVXmlFile::MoveAside(m_file);
    // The file's tree is the base when it has the expected root; otherwise a copy of the tree in
    // memory is. Example: Load read A=1 and B=5, this program set B=6, and another has since
    // written A=2. The result is A=2 and B=6.
    auto merged = read.root != nullptr && read.root->hasTagName(kRootTag) ? std::move(read.root)
                                                                          : std::make_unique<juce::XmlElement>(*m_pRoot);
    // The two arrays run in parallel: values[i] belongs to keys[i].
    const auto& keys = m_changes.getAllKeys();
    const auto& values = m_changes.getAllValues();
    for (int i = 0; i < keys.size(); ++i)
        merged->setAttribute(keys[i], values[i]);

    // Written through a temporary file and renamed, so a reader never sees a
    // half-written file. A failure leaves the old file and the tree as they were.
    if (!CGRVXmlFile::Write(*merged, m_file))
        return false;
    // From here on the getters also see what other programs wrote. The record is cleared only
    // after a successful write, so a failed Save can be repeated with the same changes.
    m_pRoot = std::move(merged);
    m_changes.clear();
    return true;
}
