/*
 * Forwards the questions and alerts of the toolbars, selectors, importers and engine to
 * DialogManager, and runs the item information dialog itself. After install, four slots of the
 * lower layers point at this one object until the destructor empties them. The dialog's exit
 * arrives through m_return at closeItemInfo, which leaves the deletion of the sheet and the call
 * to the toolbar to a later message.
 */
#include "app/shell/DialogDoors.h"

#include "app/shell/Doors.h"
#include "gui/dialogs/DialogManager.h"

namespace Tumbra
{
namespace
{
// Each door holds a reference to its layer's slot, so opening and closing write to the slot itself
// and the door objects can be constant.
const DoorTo<ToolbarDialogs> kToolbarDialogs { "toolbar.dialogs", ToolbarNeighbours::dialogs };
const DoorTo<ProgramSelectorAlerts> kProgramSelectorAlerts { "programSelector.alerts", ProgramSelectorAlerts::instance };
const DoorTo<ImportAlerts> kImportAlerts { "import.alerts", ImportNeighbours::alerts };
const DoorTo<CTUEngineAlerts> kEngineAlerts { "engine.alerts", CTUEngineAlerts::instance };
} // namespace

DialogDoors::DialogDoors() = default;

DialogDoors::~DialogDoors()
{
    // The slots are emptied before the sheet is deleted, so nothing that runs during the deletion
    // finds this object through them.
    kToolbarDialogs.close(this);
    kProgramSelectorAlerts.close(this);
    kImportAlerts.close(this);
    kEngineAlerts.close(this);
    // The safe pointer gives null when no dialog is open or the sheet has already been deleted,
    // and deleting null does nothing.
    delete m_sheet.getComponent();
}

void DialogDoors::install()
{
    kToolbarDialogs.open(this);
    kProgramSelectorAlerts.open(this);
    kImportAlerts.open(this);
    kEngineAlerts.open(this);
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
    // The dialog reports its exit to m_return and not to the toolbar, so the sheet can be removed
    // before the toolbar hears of it.
    dialog->opener = &m_return;
    auto* content = dialog.release();
    m_sheet = CTUModalBasePane::Create(content); // owns the dialog, or has deleted it
    if (m_sheet != nullptr)
        m_opener = &opener;
}

void DialogDoors::closeItemInfo()
{
    // The lambda works on these copies and does not capture this, so it stays valid if this object
    // is destroyed before the message runs. Clearing the members now lets openItemInfo accept a
    // new request at once.
    auto sheet = m_sheet;
    auto opener = m_opener;
    m_sheet = nullptr;
    m_opener = nullptr;
    juce::MessageManager::callAsync([sheet, opener] {
        // Either safe pointer may have become null by the time the message runs; the deletion then
        // does nothing, or the toolbar is not called.
        delete sheet.getComponent();
        if (auto* toolbar = opener.getComponent())
            toolbar->exitItemInfo();
    });
}
} // namespace Tumbra
