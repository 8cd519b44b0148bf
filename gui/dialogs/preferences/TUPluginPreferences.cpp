/*
 * Keeps a settings tree between runs: Load merges the file with the template, Save stamps the
 * version and writes the tree back. A null m_pRoot means that nothing was loaded, and then neither
 * Save nor the destructor writes the file.
 */
#include "gui/dialogs/preferences/TUPluginPreferences.h"

#include "app/core/TUUtilities.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "legacy/TUDataCompatibleChecker.h"

CTUPluginPreferences::CTUPluginPreferences()
    : m_file(juce::File(CGRVPath::GetApplicationDataPath(true, true, "NORB", "Tumbra")).getChildFile(kFileName))
{
}

CTUPluginPreferences::~CTUPluginPreferences()
{
    if (m_pRoot != nullptr)
        Save();
}

void CTUPluginPreferences::Load()
{
    auto read = CGRVXmlFile::Load(m_file, kMaxFileBytes);
    if (read.status == CGRVXmlFile::ReadStatus::unreadable)
        CGRVXmlFile::MoveAside(m_file);
    m_pRoot = std::move(read.root);
    if (m_pRoot == nullptr)
        m_pRoot = std::make_unique<juce::XmlElement>(kRootTag);

    // Sections the file lacks come from the template, each whole; the ones
    // it has are carried over untouched.
    LoadTemplateFromRes();
    CGRVXmlFile::AddMissingSections(*m_pRoot, m_pTemplate.get());

    // After the merge, so that the conversions also see sections which came from the template.
    CTUDataCompatibleChecker::convertAudioFormatToWMAForciblyIfNeeded(m_pRoot.get());
    CTUDataCompatibleChecker::convertBufferSizeTo256ForciblyIfNeeded(m_pRoot.get());
}

void CTUPluginPreferences::LoadTemplateFromRes()
{
    // Loaded once and then owned here, so a second Load merges from the same tree.
    if (m_pTemplate == nullptr && CGRVResource::sm_pInstance != nullptr)
        m_pTemplate.reset(CGRVResource::sm_pInstance->LoadXml("PluginPrefs_Template", "xml"));
}

bool CTUPluginPreferences::Save()
{
    if (m_pRoot == nullptr)
        return false;
    // Element and attribute share one name; an existing stamp is overwritten, not joined by a
    // second.
    auto* version = m_pRoot->getChildByName(kVersionTag);
    if (version == nullptr)
        version = m_pRoot->createNewChildElement(kVersionTag);
    version->setAttribute(kVersionTag, CTUGetVersion::getVersion(true));
    return CGRVXmlFile::Write(*m_pRoot, m_file);
}
