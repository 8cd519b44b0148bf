#pragma once

#include "gui/dialogs/preferences/PreferencesView.h"

// The pages the preferences window shows, one per tab. A tab whose page is
// not made here shows an empty page.
PreferencesView::PageFactory makePreferencesPages();
