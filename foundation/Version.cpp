#include "foundation/Version.h"

#include "foundation/GRVNumberText.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"

namespace
{
constexpr const char* kRootTag = "Version";

template <typename Value>
void setAttributeOn(juce::XmlElement* root, const juce::String& key, const Value& value)
{
    if (root != nullptr && juce::XmlElement::isValidXmlName(key))
        root->setAttribute(key, value);
}
} // namespace

CVersion::~CVersion()
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pRoot != nullptr)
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

void CVersion::Load()
{
    const juce::ScopedLock lock(sm_mCritical);
    m_pRoot.reset();
    if (m_file.existsAsFile())
        m_pRoot = juce::parseXML(m_file);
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
    return m_pRoot != nullptr ? m_pRoot->getIntAttribute(key, defaultValue) : defaultValue;
}

double CVersion::GetDoubleAttribute(const juce::String& key, double defaultValue) const
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_pRoot != nullptr ? m_pRoot->getDoubleAttribute(key, defaultValue) : defaultValue;
}

bool CVersion::GetBoolAttribute(const juce::String& key, bool defaultValue) const
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_pRoot != nullptr ? m_pRoot->getBoolAttribute(key, defaultValue) : defaultValue;
}

void CVersion::SetAttribute(const juce::String& key, const juce::String& value)
{
    const juce::ScopedLock lock(sm_mCritical);
    setAttributeOn(m_pRoot.get(), key, value);
}

void CVersion::SetAttribute(const juce::String& key, int value)
{
    const juce::ScopedLock lock(sm_mCritical);
    setAttributeOn(m_pRoot.get(), key, value);
}

void CVersion::SetAttribute(const juce::String& key, double value)
{
    const juce::ScopedLock lock(sm_mCritical);
    setAttributeOn(m_pRoot.get(), key, CGRVNumberText::FormatReal(value));
}

void CVersion::Save()
{
    const juce::ScopedLock lock(sm_mCritical);
    if (m_pRoot == nullptr || m_file == juce::File())
        return;

    // Written through a temporary file and renamed, so a reader never sees a
    // half-written file. A failure leaves the old file and the tree as they were.
    CGRVXmlFile::Write(*m_pRoot, m_file);
}
