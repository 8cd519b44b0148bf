/*
 * Builds the application's modal alerts from the localized strings, runs them and turns the button
 * that closed the box into a bool or a code for the caller. The alerts all end in run(), which
 * lets an installed answerer reply in place of the modal loop. The confirmations with a tick box
 * read their switch from the preferences before asking and write it back afterwards, while the
 * login and upload checks ask the online user first and open a box when that is not enough.
 * Strings, preferences, effect manager and online user are looked up at each call, and each may be
 * absent.
 */
#include "gui/dialogs/DialogManager.h"

#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/LoginDialog.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "gui/toolkit/Palette.h"
#include "library/TULibData.h"

namespace Tumbra
{
namespace
{
// Held inside a function so that it exists from the first call on, whatever order static objects
// are built in. It stays empty until setAnswerer() fills it, and run() tests for that.
DialogManager::Answerer& answerer()
{
    static DialogManager::Answerer function;
    return function;
}

// Empty unless setLoginWindow() was called; alertLogin() then falls back to LoginDialog::Show().
DialogManager::LoginWindow& loginWindow()
{
    static DialogManager::LoginWindow function;
    return function;
}

// Without a resource object the text is empty, so an alert still opens and can be answered, with
// blank captions.
juce::String text(const char* key)
{
    const auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->GetLocalizedString(key) : juce::String();
}

juce::String translated(const char* key)
{
    return CTUUtilities::TranslateLinefeed(text(key));
}

// Shared by the reader and the writer of the switches, which must agree on it or a stored answer
// would not be found again.
constexpr const char* kSettings = "Settings";

// A switch that is absent, or found without a store, asks.
bool confirmationOn(const char* attribute)
{
    auto* preferences = Preferences::sm_pInstance;
    return preferences == nullptr
        || preferences->GetBoolAttribute(DialogManager::kConfirmationSection, kSettings, attribute, true);
}

// Without a store the answer is dropped, and confirmationOn() asks again the next time.
void storeConfirmation(const char* attribute, bool on)
{
    if (auto* preferences = Preferences::sm_pInstance)
        preferences->SetAttribute(DialogManager::kConfirmationSection, kSettings, attribute, on ? 1 : 0);
}

const juce::KeyPress returnKey(juce::KeyPress::returnKey);
const juce::KeyPress escapeKey(juce::KeyPress::escapeKey);

// The two-button questions that look up their title and message.
bool askYesNo(const char* title, const char* message, bool translateMessage)
{
    return DialogManager::alertYesNo(text(title), translateMessage ? translated(message) : text(message));
}

// Reads the singleton's pointer as it stands, so asking for the manager does not create one;
// callers must expect null.
CTUEffectManager* effectManager()
{
    return CGRVSingleton<CTUEffectManager>::sm_pInstance;
}

// Null both without an API object and when that has no user. Callers treat either as not logged
// in.
TumbraOnlineUser* onlineUser()
{
    auto* api = TumbraOnlineAPI::getInstance();
    return api != nullptr ? api->getUser() : nullptr;
}
} // namespace

// The null component leaves the box tied to no window. m_sMessage takes the text once, here; a
// call to AlertWindow::setMessage() alone would not update it.
AlertBox::AlertBox(const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon)
    : juce::AlertWindow(title, message, icon, nullptr), m_sMessage(message)
{
}

// The box's direct children are searched for text buttons. A juce::ToggleButton is not a
// TextButton, so the tick box is left out. The order is that of the children, so pick a button by
// its result and not by its index.
juce::Array<juce::Button*> AlertBox::getButtons() const
{
    juce::Array<juce::Button*> found;
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            found.add(button);
    return found;
}

// AlertWindow keeps the result given to addButton() as the button's command ID, which is what is
// compared here. If two buttons share a result the first one found wins; an unknown result gives
// null.
juce::Button* AlertBox::getButtonWithResult(int result) const
{
    for (auto* button : getButtons())
        if (button->getCommandID() == result)
            return button;
    return nullptr;
}

// Gives the first toggle button among the custom components, or null for a box that
// confirmWithTickBox() did not equip. An answerer can set it before replying, since the state is
// read after run() returns.
juce::ToggleButton* AlertBox::getTickBox() const
{
    for (int i = 0; i < getNumCustomComponents(); ++i)
        if (auto* tick = dynamic_cast<juce::ToggleButton*>(getCustomComponent(i)))
            return tick;
    return nullptr;
}

// An empty function takes the answerer away again and brings back the modal loop.
void DialogManager::setAnswerer(Answerer function)
{
    answerer() = std::move(function);
}

// The window receives the address to open, empty for a plain login, and must return LoginDialog's
// codes: alertLogin() takes kLoggedIn alone as success.
void DialogManager::setLoginWindow(LoginWindow window)
{
    loginWindow() = std::move(window);
}

// The answerer gets the finished box, buttons and tick box included, and its return value stands
// in for the pressed button's result without being checked. The callers that ask something
// therefore treat a code they don't know as No or Cancel.
int DialogManager::run(AlertBox& box)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (answerer())
        return answerer()(box);
    return box.runModalLoop();
}

// Yes is 1 and anything else counts as No, so a box closed without a choice does not agree to the
// question.
bool DialogManager::alertYesNo(const juce::String& title, const juce::String& message)
{
    AlertBox box(title, message, juce::MessageBoxIconType::QuestionIcon);
    box.addButton(text("Common_Action_Yes"), 1, returnKey);
    box.addButton(text("Common_Action_No"), 0, escapeKey);
    return run(box) == 1;
}

// In these questions the last argument decides whether the message goes through
// TranslateLinefeed(); the title is taken as it is in either case.
bool DialogManager::alertiTunesSync() { return askYesNo("AlertiTunesSyncTitle", "AlertiTunesSyncMsg", true); }
bool DialogManager::alertAudioDeviceSelect() { return askYesNo("DeviceAlertTitle", "DeviceAlertMsg", false); }
bool DialogManager::alertClearSong() { return askYesNo("AlertClearSongTitle", "AlertClearSongMsg", false); }
bool DialogManager::alertAutoChangeReplacement()
{
    return askYesNo("AlertAutoChangeReplaceTitle", "AlertAutoChangeReplaceMsg", false);
}
bool DialogManager::alertRequireSongSelect()
{
    return askYesNo("alertRequireSongSelectTitle", "alertRequireSongSelectMsg", true);
}
bool DialogManager::alertAutoChangeSnapEffect()
{
    return askYesNo("AlertAutoChangeSnapEffectTitle", "AlertAutoChangeSnapEffectMsg", true);
}
bool DialogManager::alertAutoChangeSnapQXR()
{
    return askYesNo("AlertAutoChangeSnapQXRTitle", "AlertAutoChangeSnapQXRMsg", true);
}
bool DialogManager::alertAudioFileSelect()
{
    return askYesNo("AlertDialogWindow_SongNotFound_Title", "AlertDialogWindow_SongNotFound_Message", false);
}
bool DialogManager::alertLibraryConvert()
{
    return askYesNo("AlertLibraryConvertTitle", "AlertLibraryConvertMsg", true);
}
bool DialogManager::alertSuloSetFolderOpen()
{
    return askYesNo("AlertSuloSetFolderOpenTitle", "AlertSuloSetFolderOpenMsg", true);
}

// The buttons carry 1, 2 and 0 inside the box, and the caller's codes come in after it closes. An
// answerer must therefore return the box's numbers: for alertRequireSuloSetSave(), 2 becomes
// kDontSave, whatever value kDontSave has.
int DialogManager::askThree(const char* title, const char* message, const char* first, int firstCode,
                            const char* second, int secondCode)
{
    AlertBox box(text(title), text(message), juce::MessageBoxIconType::InfoIcon);
    box.addButton(text(first), 1, returnKey);
    box.addButton(text(second), 2);
    box.addButton(text("Common_Action_Cancel"), 0, escapeKey);
    switch (run(box))
    {
        case 1: return firstCode;
        case 2: return secondCode;
        default: return kCancel;
    }
}

int DialogManager::alertBeforeUpload()
{
    return askThree("AlertDialogWindow_SaveGuitarProgramBeforeUploadingOnTumbraNET_Title",
                    "AlertDialogWindow_SaveGuitarProgramBeforeUploadingOnTumbraNET_Message",
                    "AlertDialogWindow_SaveGuitarProgramBeforeUploadingOnTumbraNET_OverwirteUploadButton",
                    kOverwriteAndUpload,
                    "AlertDialogWindow_SaveGuitarProgramBeforeUploadingOnTumbraNET_SaveAsUploadButton",
                    kSaveAsAndUpload);
}

int DialogManager::alertRequireSuloSetSave()
{
    return askThree("AlertRequireSuloSetSaveTitle", "AlertRequireSuloSetSaveMsg", "Common_Action_Save", kSave,
                    "DontSave", kDontSave);
}

// Keep comes first and so has the Return key; Clear is given no shortcut, so neither Return nor
// Escape is bound to discarding the data.
int DialogManager::alertAutoChangeTakeover()
{
    return askThree("AlertDeleteSeqDataTitle", "AlertDeleteSeqDataMsg", "Keep", kKeep, "Clear", kClear);
}

int DialogManager::alertDownloadItem()
{
    return askThree("AlertDownloadItemTitle", "AlertDownloadItemMsg",
                    "AlertDialogWindow_DownloadFromTumbraNET_Duplicate_OverwriteButton", kOverwrite,
                    "Common_Action_Duplicate", kDuplicate);
}

// The one button answers to both Return and Escape. Its result is dropped, as there is nothing to
// decide.
void DialogManager::tell(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    AlertBox box(title, message, icon);
    box.addButton(text("Common_Action_OK"), 0, returnKey, escapeKey);
    run(box);
}

void DialogManager::alertCannotUpload(const juce::String& name)
{
    tell(juce::MessageBoxIconType::WarningIcon, name,
         translated("AlertDialogWindow_ProgramIsCreatedByOtherUser_Message"));
}

void DialogManager::alertItemNotCompatible()
{
    tell(juce::MessageBoxIconType::WarningIcon, text("AlertDialogWindow_IncompatibleProgram_Title"),
         text("AlertDialogWindow_IncompatibleProgram_Message"));
}

void DialogManager::alertSongFileUnreadable()
{
    tell(juce::MessageBoxIconType::WarningIcon, translated("AlertDialogWindow_SongFileUnreadable_Title"),
         translated("AlertDialogWindow_SongFileUnreadable_Message"));
}

void DialogManager::alertNoOldLibrary()
{
    tell(juce::MessageBoxIconType::InfoIcon, translated("AlertNoOldLibraryTitle"), translated("AlertNoOldLibraryMsg"));
}

void DialogManager::alertMarkersAreFull()
{
    tell(juce::MessageBoxIconType::WarningIcon, text("AlertDialogWindow_MarkersAreFull_Title"),
         translated("AlertDialogWindow_MarkersAreFull_Message"));
}

// The disc's name is the title, and the string whose key ends in "_Title" serves as the message.
// The box is built here and not by tell() because its button says Close.
void DialogManager::alertImportingCDCompleted(const juce::String& discName)
{
    AlertBox box(discName, translated("AlertDialogWindow_ImportingCDCompleted_Title"),
                 juce::MessageBoxIconType::InfoIcon);
    box.addButton(text("Common_Action_Close"), 0, returnKey, escapeKey);
    run(box);
}

// Unlike in askThree(), the buttons carry the public codes themselves, so an answerer returns
// kRetry, kQuitWithoutSaving or kCancel directly. The three must stay distinct.
int DialogManager::alertLibraryNotSavedAtQuit(const juce::String& reason)
{
    AlertBox box(text("AlertLibraryNotSavedTitle"), translated("AlertLibraryNotSavedMsg") + "\n\n" + reason,
                 juce::MessageBoxIconType::WarningIcon);
    box.addButton(text("AlertLibraryNotSaved_Retry"), kRetry, returnKey);
    box.addButton(text("AlertLibraryNotSaved_QuitWithoutSaving"), kQuitWithoutSaving);
    box.addButton(text("Common_Action_Cancel"), kCancel, escapeKey);
    const int result = run(box);
    // Whatever else comes back counts as Cancel, so that leaving without saving takes that very
    // answer.
    return result == kRetry || result == kQuitWithoutSaving ? result : kCancel;
}

namespace
{
// The message of a file alert: the file, what became of it, the reason.
juce::String fileMessage(const juce::String& fileName, const char* explanation, const juce::String& reason)
{
    // Paragraphs are parted by an empty line. With an empty reason the message ends after the
    // explanation, with no blank lines trailing.
    auto message = fileName + "\n\n" + translated(explanation);
    return reason.isNotEmpty() ? message + "\n\n" + reason : message;
}
} // namespace

void DialogManager::alertRecordingNotSaved(const juce::String& fileName, const juce::String& reason)
{
    tell(juce::MessageBoxIconType::WarningIcon, text("AlertRecordingNotSavedTitle"),
         fileMessage(fileName, "AlertRecordingNotSavedMsg", reason));
}

void DialogManager::alertFileNotSaved(const juce::String& fileName, const juce::String& reason)
{
    tell(juce::MessageBoxIconType::WarningIcon, text("AlertFileNotSavedTitle"),
         fileMessage(fileName, "AlertFileNotSavedMsg", reason));
}

void DialogManager::alertSongNameNotKept(const juce::String& fileName)
{
    tell(juce::MessageBoxIconType::WarningIcon, text("AlertSongNameNotKeptTitle"),
         fileMessage(fileName, "AlertSongNameNotKeptMsg", {}));
}

void DialogManager::alertTrackNotImported(const juce::String& trackName, const juce::String& reason)
{
    tell(juce::MessageBoxIconType::WarningIcon, text("AlertTrackNotImportedTitle"),
         fileMessage(trackName, "AlertTrackNotImportedMsg", reason));
}

void DialogManager::alertFileKeptAside(const juce::String& fileName, const juce::String& keptAs, KeptFile kind)
{
    // A kind that is neither the library nor its recovery copy gets the preferences text, so a new
    // KeptFile value needs a case of its own here. The name the file was kept under takes the
    // place of the reason, as the last paragraph.
    const char* explanation = kind == KeptFile::library               ? "AlertFileKeptAside_LibraryMsg"
                              : kind == KeptFile::libraryRecoveryCopy ? "AlertFileKeptAside_LibraryCopyMsg"
                                                                      : "AlertFileKeptAside_PreferencesMsg";
    tell(juce::MessageBoxIconType::WarningIcon, text("AlertFileKeptAsideTitle"),
         fileMessage(fileName, explanation, keptAs));
}

void DialogManager::alertRecordingsRecovered(const juce::StringArray& fileNames)
{
    tell(juce::MessageBoxIconType::InfoIcon, text("AlertRecordingsRecoveredTitle"),
         fileNames.joinIntoString("\n") + "\n\n" + translated("AlertRecordingsRecoveredMsg"));
}

void DialogManager::alertLibraryAutosaveFailed(const juce::String& reason)
{
    tell(juce::MessageBoxIconType::WarningIcon, text("AlertLibraryAutosaveFailedTitle"),
         translated("AlertLibraryAutosaveFailedMsg") + "\n\n" + reason);
}

void DialogManager::alertLibraryAutosaveResumed()
{
    tell(juce::MessageBoxIconType::InfoIcon, text("AlertLibraryAutosaveResumedTitle"),
         translated("AlertLibraryAutosaveResumedMsg"));
}

void DialogManager::alertLibraryChangesRestored(const juce::StringArray& changes)
{
    tell(juce::MessageBoxIconType::InfoIcon, text("AlertLibraryChangesRestoredTitle"),
         translated("AlertLibraryChangesRestoredMsg") + "\n\n" + changes.joinIntoString("\n"));
}

void DialogManager::alertNoAutoChangeSongsInOldLibrary()
{
    tell(juce::MessageBoxIconType::InfoIcon, translated("AlertNoAutoChangeSongsInOldLibraryTitle"),
         translated("AlertNoAutoChangeSongsInOldLibraryMsg"));
}

// OK and Cancel with the tick box that switches the confirmation off; the
// switch is written whichever button closed the box.
bool DialogManager::confirmWithTickBox(AlertBox& box, const char* attribute)
{
    box.addButton(text("Common_Action_OK"), kOK, returnKey);
    box.addButton(text("Common_Action_Cancel"), kCancel, escapeKey);
    // Unnamed: the box would caption a named component a second time above it.
    juce::ToggleButton tick;
    tick.setButtonText(text("AlertDialogWindow_DeletingItemOnList_DontAskMeAgainButton"));
    tick.setToggleState(false, juce::dontSendNotification);
    tick.setColour(juce::ToggleButton::textColourId, Tumbra::TextColour);
    // The box lays out a custom component by the size it already has, so the size is set before
    // the component is added.
    tick.setSize(200, 24);
    // A focused button takes Return for itself, which here would flip the tick instead of pressing
    // OK.
    tick.setWantsKeyboardFocus(false);
    box.addCustomComponent(&tick);
    const int result = run(box);
    // The tick means "don't ask", the switch means "ask", hence the negation. Ticking and then
    // pressing Cancel returns false this time but stores 0, so the next alertItemRemove() returns
    // true without a box.
    storeConfirmation(attribute, ! tick.getToggleState());
    // The box does not own the tick, which dies at the end of this method while the caller's box
    // lives on, so it must be taken out first. Index 0 holds because callers add no custom
    // component of their own.
    box.removeCustomComponent(0);
    return result == kOK;
}

bool DialogManager::alertItemRemove()
{
    // A switch that is off counts as consent: the removal goes ahead without a box.
    if (! confirmationOn(kListItemDeleteWarning))
        return true;
    AlertBox box(text("AlertDialogWindow_DeletingItemOnList_Title"),
                 text("AlertDialogWindow_DeletingItemOnList_Message"), juce::MessageBoxIconType::QuestionIcon);
    return confirmWithTickBox(box, kListItemDeleteWarning);
}

// Replaces the first "***" and puts a space after the name: "Replace ***?" with "Lead" has its
// mark at 8 and gives "Replace Lead ?". A template without the mark gets the name and a space at
// its end; further marks stay as they are.
juce::String DialogManager::insertProgramName(const juce::String& messageTemplate, const juce::String& name)
{
    const int mark = messageTemplate.indexOf("***");
    if (mark < 0)
        return messageTemplate + name + " ";
    return messageTemplate.substring(0, mark) + name + " " + messageTemplate.substring(mark + 3);
}

// The type picks both the switch to consult and the working program whose name the message shows.
// The result is kOK or kCancel, not a bool, so test it against those codes.
int DialogManager::alertItemOverwrite(const juce::String& type)
{
    const char* attribute = nullptr;
    CTUItemData* program = nullptr;
    auto* manager = effectManager();
    if (type == "Effect" || type == "EffectEx" || type == "Effect_300")
    {
        attribute = kGuitarProgramOverwriteWarning;
        program = manager != nullptr ? manager->GetWorkingGuitarItem() : nullptr;
    }
    else if (type == "QXR" || type == "QXR_200" || type == "QXR_300" || type == "GRem")
    {
        attribute = kQXRProgramOverwriteWarning;
        program = manager != nullptr ? manager->GetWorkingQXRItem() : nullptr;
    }
    // No switch belongs to any other type, so nothing would be remembered of
    // an answer: such a save goes ahead as an unswitched confirmation would.
    if (attribute == nullptr || ! confirmationOn(attribute))
        return kOK;

    // Without an effect manager or a working program the name is empty, and the question is still
    // asked.
    const auto name = program != nullptr ? program->GetName(true) : juce::String();
    const auto message =
        insertProgramName(text("AlertDialogWindow_OverwriteSaveConfirmation_Message"), name) + "\n\n\n";
    AlertBox box(text("AlertDialogWindow_OverwriteSaveConfirmation_Title"), message,
                 juce::MessageBoxIconType::QuestionIcon);
    return confirmWithTickBox(box, attribute) ? kOK : kCancel;
}

// A valid user passes without a box. Otherwise showAlert decides whether the user may log in now,
// and the result then tells whether that succeeded.
bool DialogManager::checkLogin(bool showAlert)
{
    auto* user = onlineUser();
    if (user != nullptr && user->isValid())
        return true;
    return showAlert && alertLogin();
}

// Expects a logged-in user and does not offer the login: without an item or a valid user it
// returns false silently, even with showAlert set. The one alert it raises is for a program by
// another author.
bool DialogManager::checkUpload(CTUItemData* item, bool showAlert, bool acceptEditedProgram)
{
    auto* user = onlineUser();
    if (item == nullptr || user == nullptr || ! user->isValid())
        return false;
    // An item without XML reads as having no author, and an empty author passes below like the
    // user's own name.
    const auto author = item->GetXml() != nullptr ? item->GetXml()->getStringAttribute("Author") : juce::String();
    if (acceptEditedProgram)
    {
        // This looks at the working guitar program and not at the item passed in: while the
        // working program is edited, an item by any author is accepted.
        auto* manager = effectManager();
        const auto* current = manager != nullptr ? manager->GetWorkingGuitarItem() : nullptr;
        if (current != nullptr && current->isEdited())
            return true;
    }
    if (author.isEmpty() || author == user->getUsername())
        return true;
    if (showAlert)
        alertCannotUpload(item->GetName(true));
    return false;
}

// Returns true when the login window that follows reports a login; choosing a button here is not
// enough. The results are 1 for registration, 2 for login and 3 for Cancel.
bool DialogManager::alertLogin()
{
    AlertBox box({}, translated("AlertDialogWindow_RequireUserRegistrationThenLogin_Message"),
                 juce::MessageBoxIconType::InfoIcon);
    box.addTextEditor("dummy", {});
    box.getTextEditor("dummy")->setVisible(false);
    // Removes every full stop from the caption, so "Register..." would show as "Register".
    box.addButton(text("Common_Action_UserRegistration").removeCharacters("."), 1);
    box.addButton(text("Common_Action_Login"), 2, returnKey);
    box.addButton(text("Common_Action_Cancel"), 3, escapeKey);
    // A focused button takes Return for itself, and the box would focus the
    // first one, the registration: Return must log in.
    for (auto* button : box.getButtons())
        button->setWantsKeyboardFocus(false);
    const int result = run(box);
    // Covers Cancel's 3 as well as any other result, such as 0 from a box dismissed without a
    // button.
    if (result != 1 && result != 2)
        return false;
    // The box lives until the method returns, so it is hidden here to keep it from standing beside
    // the login window.
    box.setVisible(false);
    const auto address = result == 1 ? text("URL_TumbraOnline_UserRegistrationPage") : juce::String();
    // An installed window replaces the dialog entirely. Registration and login share this path and
    // differ in the address alone, so a user who registers but does not log in still yields false.
    const int login = loginWindow() ? loginWindow()(address) : LoginDialog::Show(address);
    return login == LoginDialog::kLoggedIn;
}
} // namespace Tumbra
