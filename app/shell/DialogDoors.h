#pragma once

#include "engine/TUEngineAlerts.h"
#include "gui/dialogs/ItemInfo.h"
#include "gui/effects/ProgramSelector.h"
#include "gui/effects/ToolbarView.h"
#include "gui/toolkit/SharedComponents.h"
#include "library/import/ImportDoors.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tumbra
{
// The effect editor's toolbars and selectors ask their questions and open the
// item information dialog through these doors, the importers raise their
// alerts through them and the engine shows its own; the application installs
// one set at start-up, over the alert catalogue and the dialog. The dialog a
// toolbar opens is owned here, on a sheet over the main pane, until it exits.
// Message thread only.
class DialogDoors : public ToolbarDialogs, public ProgramSelectorAlerts, public ImportAlerts, public CTUEngineAlerts
{
public:
    DialogDoors();
    ~DialogDoors() override;

    // Sets the doors' instances to this object; the destructor clears them.
    void install();

    int alertItemOverwrite(const juce::String& type) override;
    bool alertAutoChangeReplacement() override;
    bool checkLogin(bool ask) override;
    bool checkUpload(CTUItemData* item, bool showAlert, bool acceptEditedProgram) override;
    juce::String onlineUserName() override;
    void openItemInfo(CTUItemData* item, int ownerCode, int actionCode, ToolbarView& opener) override;
    void alertItemNotCompatible() override;
    void alertNoOldLibrary() override;
    void alertNoAutoChangeSongsInOldLibrary() override;
    bool alertSuloSetFolderOpen() override;
    void alertFileNotSaved(const juce::String& fileName, const juce::String& reason) override;
    void alertMarkersAreFull() override;

    // The sheet of the open dialog, null while none is open.
    CTUModalBasePane* getOpenSheet() const { return m_sheet.getComponent(); }

private:
    // Stands between the dialog and the toolbar that opened it: the dialog
    // calls it from its own button handler, so the sheet goes later.
    class Return : public juce::Component, public ItemInfoOpener
    {
    public:
        explicit Return(DialogDoors& doors) : m_doors(doors) {}
        void exitItemInfo() override { m_doors.closeItemInfo(); }

    private:
        DialogDoors& m_doors;
    };

    void closeItemInfo();

    Return m_return { *this };
    juce::Component::SafePointer<CTUModalBasePane> m_sheet;
    juce::Component::SafePointer<ToolbarView> m_opener;
};
} // namespace Tumbra
