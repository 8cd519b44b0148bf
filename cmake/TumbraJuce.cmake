# JUCE 7.0.5 from Debian, its modules compiled once into one static library
# that every target of ours links.

find_package(JUCE 7.0.5 EXACT CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

# Debian strips the codecs and image libraries JUCE normally bundles; the
# system ones take their place.
pkg_check_modules(JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
  flac vorbis vorbisfile vorbisenc ogg libpng libjpeg zlib libcurl
  alsa jack freetype2 fontconfig)

add_library(tumbra_juce STATIC)

target_link_libraries(tumbra_juce
  PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_audio_utils
    juce::juce_cryptography
  PUBLIC
    PkgConfig::JUCE_SYSTEM_LIBS
    Threads::Threads
    ${CMAKE_DL_LIBS})

set(TUMBRA_JUCE_DEFINITIONS
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_JACK=1
  JUCE_ALSA=1
  JUCE_USE_CURL=1
  JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_XRANDR=1
  JUCE_USE_XINERAMA=1
  JUCE_USE_XCURSOR=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_DARK_SPLASH_SCREEN=1
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  # MP3 files are written by the external encoder program (Debian's lame).
  JUCE_USE_LAME_AUDIO_FORMAT=1)

target_compile_definitions(tumbra_juce
  PUBLIC ${TUMBRA_JUCE_DEFINITIONS}
  INTERFACE $<TARGET_PROPERTY:tumbra_juce,COMPILE_DEFINITIONS>)

# JUCE's headers are not ours: include them as system headers so that our
# warning flags do not apply to them.
target_include_directories(tumbra_juce SYSTEM INTERFACE
  $<TARGET_PROPERTY:tumbra_juce,INCLUDE_DIRECTORIES>)

# JUCE's own sources build quietly.
target_compile_options(tumbra_juce PRIVATE -w)

# The embedded web view (JUCE's WebBrowserComponent, which runs WebKit2GTK in
# a child process it loads the libraries into at run time). JUCE's sources
# are built with it; of our code only the targets that link
# tumbra_juce_web_browser see the class, so the rest of the program keeps the
# flag off and is not rebuilt for it. The flag does not change any other
# class of JUCE.
pkg_check_modules(TUMBRA_WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.0 gtk+-x11-3.0)
target_compile_options(tumbra_juce PRIVATE -UJUCE_WEB_BROWSER -DJUCE_WEB_BROWSER=1)
# Only the headers, as compile options: JUCE loads the libraries itself, and
# options stay out of the include path the rest of the program takes over
# from tumbra_juce.
target_compile_options(tumbra_juce PRIVATE ${TUMBRA_WEBKIT_CFLAGS})

add_library(tumbra_juce_web_browser INTERFACE)
target_link_libraries(tumbra_juce_web_browser INTERFACE tumbra_juce)
target_compile_options(tumbra_juce_web_browser INTERFACE -UJUCE_WEB_BROWSER -DJUCE_WEB_BROWSER=1)

