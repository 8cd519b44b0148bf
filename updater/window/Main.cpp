/*
 * Hands CApp to JUCE's macro, which defines the program's entry point.
 */
#include "updater/window/App.h"

START_JUCE_APPLICATION(CApp)
