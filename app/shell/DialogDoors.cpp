#include "app/shell/DialogDoors.h"

#include "gui/dialogs/DialogManager.h"

namespace Tumbra
{
DialogDoors::DialogDoors() = default;

DialogDoors::~DialogDoors()
{
    if (ToolbarNeighbours::dialogs == this)
        ToolbarNeighbours::dialogs = nullptr;
    if (ProgramSelectorAlerts::instance == this)
        ProgramSelectorAlerts::instance = nullptr;
    if (ImportNeighbours::alerts == this)
        ImportNeighbours::alerts = nullptr;
    if (CTUEngineAlerts::instance == this)
        CTUEngineAlerts::instance = nullptr;
    delete m_sheet.getComponent();
}

void DialogDoors::install()
{
    ToolbarNeighbours::dialogs = this;
    ProgramSelectorAlerts::instance = this;
    ImportNeighbours::alerts = this;
    CTUEngineAlerts::instance = this;
}

int DialogDoors::alertItemOverwrite(const juce::String& type)
{
    return DialogManager::alertItemOverwrite(type);
}

bool DialogDoors::alertAutoChangeReplacement()
{
    return DialogManager::alertAutoChangeReplacement();
}

bool DialogDoors::checkLogin(bool ask)
{
    return DialogManager::checkLogin(ask);
}

bool DialogDoors::checkUpload(CTUItemData* item, bool showAlert, bool acceptEditedProgram)
{
    return DialogManager::checkUpload(item, showAlert, acceptEditedProgram);
}

juce::String DialogDoors::onlineUserName()
{
    return itemInfoUserName();
}

void DialogDoors::alertItemNotCompatible()
{
    DialogManager::alertItemNotCompatible();
}

void DialogDoors::alertNoOldLibrary()
{
    DialogManager::alertNoOldLibrary();
}

void DialogDoors::alertNoAutoChangeSongsInOldLibrary()
{
    DialogManager::alertNoAutoChangeSongsInOldLibrary();
}

bool DialogDoors::alertSuloSetFolderOpen()
{
    return DialogManager::alertSuloSetFolderOpen();
}

void DialogDoors::alertFileNotSaved(const juce::String& fileName, const juce::String& reason)
{
    DialogManager::alertFileNotSaved(fileName, reason);
}

void DialogDoors::alertMarkersAreFull()
{
    DialogManager::alertMarkersAreFull();
}

void DialogDoors::openItemInfo(CTUItemData* item, int ownerCode, int actionCode, ToolbarView& opener)
{
    // One dialog at a time: a second request while one is open is a double
    // click that reached the toolbar before the sheet covered it.
    if (m_sheet != nullptr)
        return;
    auto dialog = ItemInfo::create(item, ownerCode, actionCode, juce::Uuid::null());
    if (dialog == nullptr)
        return;
    dialog->opener = &m_return;
    auto* content = dialog.release();
    m_sheet = CTUModalBasePane::Create(content); // owns the dialog, or has deleted it
    if (m_sheet != nullptr)
        m_opener = &opener;
}

void DialogDoors::closeItemInfo()
{
    auto sheet = m_sheet;
    auto opener = m_opener;
    m_sheet = nullptr;
    m_opener = nullptr;
    juce::MessageManager::callAsync([sheet, opener] {
        delete sheet.getComponent();
        if (auto* toolbar = opener.getComponent())
            toolbar->exitItemInfo();
    });
}
} // namespace Tumbra
