// Writes pictures of every toolkit control in each of its states and of the
// stock widgets in the application's look, one sheet per family, into the
// folder given as the first argument; the language comes from the
// environment as for the application. Run on a display with a window
// manager: the last picture is the whole screen with a real hint window up.
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUComboBox.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "gui/toolkit/TUTableListBox.h"
#include "gui/toolkit/TUTextButton.h"
#include "gui/toolkit/TUTooltip.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"
#include "tests/gui/toolkit/HoverScene.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>

namespace
{
// Focus changes, repaints and timers are delivered by the message loop, so a plain sleep would let
// none of them happen.
void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// An empty result counts as a missing translation and gives the fallback. The resource instance
// must exist by then, so main creates it before the first sheet.
juce::String text(const char* key, const char* fallback)
{
    const auto found = CGRVResource::sm_pInstance->GetLocalizedString(key);
    return found.isNotEmpty() ? found : juce::String(fallback);
}

// Takes the name without its extension and, like the texts, depends on the resource instance.
juce::Image png(const char* name)
{
    return CGRVResource::sm_pInstance->LoadImage(name, "png");
}

// A picture drawn by a function, shown as a component.
class Drawn : public juce::Component
{
public:
    // The size is fixed at once because the sheet arranges its cells by the size they already
    // have.
    Drawn(int w, int h, std::function<void(juce::Graphics&, int, int)> draw) : m_draw(std::move(draw))
    {
        setSize(w, h);
    }
    // The function gets the current size, so a drawing can fill its cell without repeating the
    // numbers.
    void paint(juce::Graphics& g) override { m_draw(g, getWidth(), getHeight()); }

private:
    // Runs again at each repaint, so whatever it captures by reference has to live as long as the
    // cell.
    std::function<void(juce::Graphics&, int, int)> m_draw;
};

// One sheet: the cells in rows, each named below, on the application's
// background, in a desktop window so that focus and hover look real.
class Sheet : public juce::Component
{
public:
    static constexpr int kGap = 16;
    // Height kept free below each cell for its name; the layout and the painting both rely on it.
    static constexpr int kCaption = 16;
    // The width is fixed and only the height follows from the number of cells.
    static constexpr int kWidth = 760;

    explicit Sheet(juce::String title) : m_title(std::move(title)) {}

    // The sheet takes ownership and returns the cell under its own type, so that the caller can
    // still focus or change it. The reference stays valid as long as the sheet, because only the
    // pointer moves and not the component.
    template <typename T>
    T& add(std::unique_ptr<T> cell, const juce::String& caption)
    {
        auto& ref = *cell;
        addAndMakeVisible(ref);
        // Caption and cell are added together, which keeps both lists at the same index for the
        // painting.
        m_captions.add(caption);
        m_cells.push_back(std::move(cell));
        return ref;
    }

    // Fills rows from left to right. With cells 180 wide the positions are 16, 212 and 408; a
    // fourth at 604 would need 604 + 180 + 16 = 800, more than 760, and begins a new row. Cells
    // must have their size before this runs.
    void layout()
    {
        int x = kGap, y = 36, rowHeight = 0;
        for (auto& cell : m_cells)
        {
            // A small cell still takes up 90 px, which gives its caption some room before the next
            // one.
            const int cellWidth = juce::jmax(cell->getWidth(), 90);
            // The second condition keeps a cell that is too wide at the start of its row; without
            // it an empty row would come first.
            if (x + cellWidth + kGap > kWidth && x > kGap)
            {
                x = kGap;
                y += rowHeight + kCaption + kGap;
                rowHeight = 0;
            }
            cell->setTopLeftPosition(x, y);
            x += cellWidth + kGap;
            rowHeight = juce::jmax(rowHeight, cell->getHeight());
        }
        // The loop closes a row only when the next one begins, so the height of the last row is
        // added here.
        setSize(kWidth, y + rowHeight + kCaption + kGap);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(Tumbra::BackgroundColour);
        g.setColour(Tumbra::TextColour);
        g.setFont(FontManager::defaultFont(16.0f).boldened());
        g.drawText(m_title, kGap, 8, getWidth() - 2 * kGap, 20, juce::Justification::centredLeft);
        g.setFont(FontManager::defaultFont(11.0f));
        g.setColour(Tumbra::AnnotationColour);
        // Captions are drawn by the sheet below the cells' bounds, where the children painted on
        // top do not cover them.
        for (size_t i = 0; i < m_cells.size(); ++i)
        {
            const auto b = m_cells[i]->getBounds();
            g.drawText(m_captions[(int) i], b.getX() - 4, b.getBottom() + 2, juce::jmax(b.getWidth(), 90) + 8,
                       kCaption - 2, juce::Justification::centredLeft);
        }
    }

private:
    juce::String m_title;
    juce::StringArray m_captions;
    // Owns the cells. As members they are destroyed before the component base, and each cell then
    // takes itself out of the sheet.
    std::vector<std::unique_ptr<juce::Component>> m_cells;
};

bool write(const juce::Image& image, const juce::File& file)
{
    // An output stream opens an existing file at its end, so a picture from an earlier run has to
    // go first or the new one would be appended to it.
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

// Shows the sheet, lets focus and repaints settle, and writes it.
bool shoot(Sheet& sheet, const juce::File& file, const std::function<void()>& beforeShot = {})
{
    // The layout gives the sheet its size, which the window and the snapshot both use, so it comes
    // before everything else.
    sheet.layout();
    sheet.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    sheet.setTopLeftPosition(20, 20);
    sheet.setVisible(true);
    sheet.toFront(true);
    pump(300);
    // Called when the window is up and settled, since focus and screen positions mean nothing
    // earlier. No messages are dispatched between its return and the snapshot, so a state set as
    // its last step is still there.
    if (beforeShot)
        beforeShot();
    // The component is drawn into an image, not copied from the screen, so a window lying over it
    // does not show.
    const bool ok = write(sheet.createComponentSnapshot(sheet.getLocalBounds()), file);
    // The sheet leaves the desktop before the next one is shown, so two sheets never compete for
    // the focus.
    sheet.removeFromDesktop();
    std::cout << file.getFullPathName() << (ok ? "" : " (failed)") << "\n";
    return ok;
}

// Hover and press are set just before the picture is taken: the framework
// recomputes them from the real pointer whenever a button is shown.
using Looks = std::vector<std::pair<juce::Button*, juce::Button::ButtonState>>;

// The pointers are not owned. They remain valid because the sheet holds the buttons until after
// the picture is taken.
void applyLooks(const Looks& looks)
{
    for (const auto& [button, look] : looks)
        button->setState(look);
}

// The state is the button's own value, 0 or 1, while the look is what the pointer would cause. The
// look is only noted down here and applied just before the shot. The caller must hand the button
// to a sheet that lives as long as the list.
std::unique_ptr<CTUTextButton> stripButton(int state, juce::Button::ButtonState look, Looks& looks,
                                           bool enabled = true)
{
    auto button = std::make_unique<CTUTextButton>("b", juce::String());
    button->SetImage(png("EditorButtonEffect"), 2);
    button->SetState(state);
    // The raw pointer is taken before the button is given away; moving the owner does not move the
    // button.
    looks.emplace_back(button.get(), look);
    button->setEnabled(enabled);
    return button;
}

bool buttons(const juce::File& folder)
{
    Sheet sheet("CTUTextButton, juce::SimpleImageButton, CTUToggleButton");
    using S = juce::Button::ButtonState;
    Looks looks;
    // Both states are shown in four ways each, which makes eight cells.
    for (int state : { 0, 1 })
    {
        const juce::String s(state);
        sheet.add(stripButton(state, S::buttonNormal, looks), "state " + s + " normal");
        sheet.add(stripButton(state, S::buttonOver, looks), "state " + s + " over");
        sheet.add(stripButton(state, S::buttonDown, looks), "state " + s + " pressed");
        sheet.add(stripButton(state, S::buttonNormal, looks, false), "state " + s + " disabled");
    }
    // The first three differ only in look: normal, over and pressed. The last one has the normal
    // look and state 1 instead, and the names below follow the same order.
    for (int i = 0; i < 4; ++i)
    {
        auto plain = std::make_unique<CTUTextButton>("p", text("Menu_System_Options_Preferences", "Preferences..."));
        plain->setSize(120, 24);
        if (i == 3)
        {
            plain->setNumState(2);
            plain->SetState(1);
        }
        looks.emplace_back(plain.get(), i == 1 ? S::buttonOver : i == 2 ? S::buttonDown : S::buttonNormal);
        const char* names[] = { "no strip", "no strip over", "no strip pressed", "no strip state 1" };
        sheet.add(std::move(plain), names[i]);
    }
    // The image is loaded once and shared by the three buttons, which differ only in the look
    // applied later.
    const auto remove = png("ArtworkButtonRemove");
    for (int frame = 0; frame < 3; ++frame)
    {
        auto button = std::make_unique<juce::SimpleImageButton>("r", remove, 3, 1, 2, 0, 0, 1.0f);
        looks.emplace_back(button.get(), frame == 0 ? S::buttonNormal : frame == 1 ? S::buttonOver : S::buttonDown);
        sheet.add(std::move(button), frame == 0 ? "image normal" : frame == 1 ? "image over" : "image down");
    }
    // Only the last toggle is focused, and it can be asked for that only after the sheet has been
    // shown, so its address is kept until then.
    CTUToggleButton* focused = nullptr;
    for (int i = 0; i < 5; ++i)
    {
        auto toggle = std::make_unique<CTUToggleButton>("t");
        toggle->setButtonText(text("AboutTumbra", "About Tumbra"));
        toggle->setSize(170, 24);
        // The second and fourth toggles are on; the fourth is disabled as well, to show the mark
        // in its dimmed form.
        toggle->setToggleState(i == 1 || i == 3, juce::dontSendNotification);
        if (i == 2)
            looks.emplace_back(toggle.get(), S::buttonOver);
        if (i == 3)
            toggle->setEnabled(false);
        const char* names[] = { "toggle off", "toggle on", "toggle over", "toggle on disabled", "toggle focused" };
        auto& added = sheet.add(std::move(toggle), names[i]);
        if (i == 4)
            focused = &added;
    }
    // The looks come last on purpose: the 100 ms of messages that follow the focus change could
    // otherwise reset them.
    return shoot(sheet, folder.getChildFile("buttons.png"), [&] {
        focused->grabKeyboardFocus();
        pump(100);
        applyLooks(looks);
    });
}

// The look is passed in because some of the cells call its paint methods directly. It has to
// outlive the sheet, whose drawing functions hold a reference to it.
bool knobsAndSliders(const juce::File& folder, CTULookAndFeel& look)
{
    Sheet sheet("CTUKnob, CTUSlider, framework sliders");
    const auto strip = png("Knob");
    CTUKnob* focused = nullptr;
    for (int i = 0; i < 5; ++i)
    {
        auto knob = std::make_unique<CTUKnob>("k", strip, 101);
        knob->setRange(0.0, 100.0, 1.0);
        // The first three knobs show 0, 50 and 100, both ends and the middle; the disabled and the
        // focused one stand at 70.
        knob->setValue(i < 3 ? 50.0 * i : 70.0, false, false);
        knob->setFocusColour(juce::Colours::blue, 0.35f);
        if (i == 3)
            knob->setEnabled(false);
        const char* names[] = { "knob 0", "knob 50", "knob 100", "knob disabled", "knob focused" };
        auto& added = sheet.add(std::move(knob), names[i]);
        if (i == 4)
            focused = &added;
    }
    for (bool centre : { false, true })
    {
        auto ring = std::make_unique<CTUKnob>("r", juce::Image(), 0);
        ring->setSize(60, 60);
        ring->setSliderStyle(juce::Slider::RotaryVerticalDrag);
        ring->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        ring->setRange(-1.0, 1.0);
        // In the range -1 to 1 these values lie at 0.3 and 0.7 of the way, so the centre-origin
        // ring fills to the left of the middle and the other one shows a plain value.
        ring->setValue(centre ? -0.4 : 0.4, false, false);
        ring->setCentreOrigin(centre);
        sheet.add(std::move(ring), centre ? "ring centre-origin" : "ring");
    }
    // Both ends and the middle, where a thumb placed wrongly is easiest to see.
    for (double v : { 0.0, 0.5, 1.0 })
    {
        auto slider = std::make_unique<CTUSlider>("s", png("SliderHDChamberTop"), png("SliderHDChamberBack"),
                                                  juce::Image());
        slider->setSliderStyle(juce::Slider::LinearVertical);
        slider->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        slider->setRange(0.0, 1.0);
        slider->setValue(v, juce::dontSendNotification);
        slider->setThumbXPosition(0);
        sheet.add(std::move(slider), "fader " + juce::String(v, 1));
    }
    for (int i = 0; i < 2; ++i)
    {
        // A horizontal fader whose fill grows with the value.
        auto slider = std::make_unique<CTUSlider>("h", png("SliderVolumePedalTop"), png("SliderVolumePedalBack"),
                                                  png("SliderNorbWahBack"));
        slider->setSliderStyle(juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        slider->setRange(0.0, 1.0);
        slider->setValue(0.6, juce::dontSendNotification);
        if (i == 1)
            slider->setEnabled(false);
        sheet.add(std::move(slider), i == 0 ? "fader with fill 0.6" : "fader disabled");
    }
    const std::pair<juce::Slider::SliderStyle, const char*> styles[] = {
        { juce::Slider::LinearHorizontal, "linear horizontal" },  { juce::Slider::LinearBar, "bar" },
        { juce::Slider::TwoValueHorizontal, "two values" },       { juce::Slider::ThreeValueHorizontal, "three values" },
        { juce::Slider::LinearVertical, "linear vertical" },      { juce::Slider::ThreeValueVertical, "three vertical" },
    };
    for (const auto& [style, name] : styles)
    {
        auto slider = std::make_unique<juce::Slider>(style, juce::Slider::TextBoxBelow);
        const bool vertical = style == juce::Slider::LinearVertical || style == juce::Slider::ThreeValueVertical;
        // Vertical styles get a narrow, tall cell, as a wide, low one would leave them almost no
        // travel.
        slider->setSize(vertical ? 60 : 160, vertical ? 140 : 50);
        slider->setRange(0.0, 10.0, 0.1);
        // These styles have a lower and an upper thumb, and setting a minimum and maximum value is
        // only allowed for them.
        if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal
            || style == juce::Slider::ThreeValueVertical)
        {
            slider->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
            // Set before the value itself, because a three-value slider keeps its middle value
            // between the two. They start at 0, which would pull the 6 down to 0; with 2 and 8 in
            // place it stays.
            slider->setMinAndMaxValues(2.0, 8.0, juce::dontSendNotification);
        }
        slider->setValue(6.0, juce::dontSendNotification);
        sheet.add(std::move(slider), name);
    }
    sheet.add(std::make_unique<Drawn>(120, 120,
                                      [&look](juce::Graphics& g, int w, int h) {
                                          // The bars are never shown; they exist because the
                                          // look's methods want one as an argument.
                                          juce::ScrollBar bar(true);
                                          look.drawScrollbar(g, bar, 0, 0, 16, h, true, 20, 60, false, false);
                                          juce::ScrollBar across(false);
                                          look.drawScrollbar(g, across, 24, h - 16, w - 24, 16, false, 40, 40, false,
                                                             false);
                                          // Drawn at the origin in the top 16 px of the vertical
                                          // bar, above the thumb, whose range begins at 20.
                                          look.drawScrollbarButton(g, bar, 16, 16, 2, true, false, false);
                                          look.drawTreeviewPlusMinusBox(g, 40, 20, 16, 16, true);
                                          look.drawTreeviewPlusMinusBox(g, 70, 20, 16, 16, false);
                                          g.saveState();
                                          // The resizer takes a size but no position, so the
                                          // origin is moved for it and restored afterwards.
                                          g.setOrigin(90, 60);
                                          look.drawCornerResizer(g, 24, 24, false, false);
                                          g.restoreState();
                                      }),
              "scroll bars, tree, resizer");
    // Only a component that is showing can take the focus, so this waits until the sheet is on the
    // desktop.
    return shoot(sheet, folder.getChildFile("knobs-sliders.png"), [&] { focused->grabKeyboardFocus(); });
}

// Label, drag value, combo box and editor states share one sheet. Three cells need work after the
// window is up: the hovered label, the opened value editor and the focused text editor.
bool labels(const juce::File& folder)
{
    Sheet sheet("CTULabel, DragValueEditLabel, CTUComboBox, text editors");
    auto plain = std::make_unique<CTULabel>("l", text("AlertClearSongTitle", "Close the current song?"));
    plain->setColour(juce::Label::textColourId, Tumbra::TextColour);
    plain->setSize(260, 24);
    sheet.add(std::move(plain), "label");
    auto hovered = std::make_unique<CTULabel>("l", text("AppName", "Tumbra"));
    hovered->setColour(juce::Label::textColourId, Tumbra::TextColour);
    hovered->ChangeColourWhileMouseOver(true, juce::Colours::white);
    hovered->setSize(120, 24);
    // The reference is kept because the label's place on the screen is known only once the sheet
    // is shown.
    auto& marked = sheet.add(std::move(hovered), "label under the mouse");
    auto lines = std::make_unique<CTULabel>("l", "Line one##line two");
    lines->setColour(juce::Label::textColourId, Tumbra::TextColour);
    // Higher than the other labels, to give the two lines room.
    lines->setSize(120, 36);
    sheet.add(std::move(lines), "label with ##");
    for (int i = 0; i < 2; ++i)
    {
        auto value = std::make_unique<DragValueEditLabel>("0");
        value->setColour(juce::Label::textColourId, Tumbra::TextColour);
        value->setColour(juce::Label::backgroundColourId, juce::Colours::black);
        value->setSize(80, 24);
        // The first label steps by 0.1 and the second by 1.0; the second is also disabled.
        value->setRange(50.0, 150.0, i == 0 ? 0.1 : 1.0, 0.1);
        value->setValue(100.0, false);
        if (i == 1)
            value->setEnabled(false);
        sheet.add(std::move(value), i == 0 ? "drag value 0.1" : "drag value disabled");
    }
    auto editing = std::make_unique<DragValueEditLabel>("0");
    editing->setColour(juce::Label::textColourId, Tumbra::TextColour);
    editing->setSize(80, 24);
    editing->setRange(0.0, 10.0, 0.5, 0.1);
    editing->setValue(3.0, false);
    auto& edited = sheet.add(std::move(editing), "drag value editing");

    for (int i = 0; i < 3; ++i)
    {
        auto box = std::make_unique<CTUComboBox>("c");
        // The look takes the font of such a box from this member, so it is set to the one used for
        // the preferences.
        box->m_font = FontManager::preferences();
        box->setSize(180, 24);
        box->addItem(text("AboutTumbra", "About Tumbra"), 1);
        box->addItem("44100 Hz", 2);
        // The middle box selects the second entry, so both a translated and a plain text appear as
        // the chosen item.
        box->setSelectedId(i == 1 ? 2 : 1, juce::dontSendNotification);
        if (i == 2)
            box->setEnabled(false);
        sheet.add(std::move(box), i == 2 ? "combo disabled" : "combo box");
    }
    // A box of the framework has no font member, so at this height it shows the font size the look
    // picks by itself.
    auto stock = std::make_unique<juce::ComboBox>("f");
    stock->setSize(180, 30);
    stock->addItem("Framework combo 30 px", 1);
    stock->setSelectedId(1, juce::dontSendNotification);
    sheet.add(std::move(stock), "framework combo 30 px");

    juce::TextEditor* focusedEditor = nullptr;
    for (int i = 0; i < 3; ++i)
    {
        auto editor = std::make_unique<juce::TextEditor>("e");
        editor->setSize(160, 24);
        editor->setText(i == 2 ? "disabled" : "text editor", false);
        if (i == 2)
            editor->setEnabled(false);
        auto& added = sheet.add(std::move(editor), i == 0 ? "editor" : i == 1 ? "editor focused" : "editor disabled");
        if (i == 1)
            focusedEditor = &added;
    }
    return shoot(sheet, folder.getChildFile("labels.png"), [&] {
        // The pointer is really moved, and the hover reaches the label through the message loop,
        // hence the 200 ms after it.
        toolkittest::movePointerTo(marked.getScreenBounds().getCentre());
        pump(200);
        // The drag-value label's own editor opens on a click.
        edited.mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                        0.0f, 0.0f, &edited, &edited, juce::Time(), {}, juce::Time(), 1, false));
        pump(100);
        focusedEditor->grabKeyboardFocus();
    });
}

// Supplies made-up songs, so the table can be shown without a library behind it.
class GalleryRows : public CTUTableListBoxModel
{
public:
    // More rows than fit into the table's height at 20 px each, which brings up the scroll bar.
    int getNumRows() override { return 30; }
    // The selection flag is left unnamed and ignored, so the text has the same colour in a
    // selected row as in the others.
    void paintCell(juce::Graphics& g, int row, int column, int w, int h, bool) override
    {
        g.setColour(Tumbra::TextColour);
        g.setFont(FontManager::listCell());
        // Column 1 gives a title, any other a time: row 13 yields "Song 14" and, from 3 + 13 % 4 =
        // 4 and 13 % 10 = 3, "4:03".
        const juce::String cell = column == 1 ? "Song " + juce::String(row + 1) : juce::String(3 + row % 4) + ":0" + juce::String(row % 10);
        g.drawText(cell, 6, 0, w - 8, h, juce::Justification::centredLeft);
    }
};

// The static objects in this function exist because the sheet is declared first and so destroyed
// last: a local model or value declared after it would be gone while the widgets still refer to
// it.
bool stock(const juce::File& folder, CTULookAndFeel& look)
{
    Sheet sheet("Stock widgets in the look");
    const std::pair<juce::MessageBoxIconType, const char*> alerts[] = {
        { juce::MessageBoxIconType::WarningIcon, "alert warning" },
        { juce::MessageBoxIconType::InfoIcon, "alert info" },
        { juce::MessageBoxIconType::NoIcon, "alert without icon" },
    };
    for (const auto& [type, name] : alerts)
    {
        // An alert is a window of its own and not a cell, so it is drawn into an image and then
        // closed at the end of the round.
        auto alert = std::make_unique<juce::AlertWindow>(text("AlertClearSongTitle", "Close the current song?"),
                                                         text("AlertClearSongMsg", "The current song is closed."),
                                                         type);
        alert->addButton("OK", 1);
        alert->addButton("Cancel", 0);
        const auto picture = alert->createComponentSnapshot(alert->getLocalBounds());
        // The image is captured by value, which keeps the picture alive after its alert is gone.
        sheet.add(std::make_unique<Drawn>(picture.getWidth(), picture.getHeight(),
                                          [picture](juce::Graphics& g, int, int) { g.drawImageAt(picture, 0, 0); }),
                  name);
    }

    sheet.add(std::make_unique<Drawn>(200, 120,
                                      [&look](juce::Graphics& g, int w, int) {
                                          look.drawPopupMenuBackground(g, w, 120);
                                          // The File menu's items, whose Japanese texts carry
                                          // Latin names among the Japanese.
                                          const bool ja = FontManager::get().getMode() == FontManager::kModeJapanese;
                                          const juce::String items[] = {
                                              ja ? juce::String(juce::CharPointer_UTF8("Sulo \xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88\xe3\x82\x92\xe9\x96\x8b\xe3\x81\x8f..."))
                                                 : juce::String("Open Sulo Set..."),
                                              ja ? juce::String(juce::CharPointer_UTF8("Sulo \xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88\xe3\x82\x92\xe4\xbf\x9d\xe5\xad\x98"))
                                                 : juce::String("Save Sulo Set"),
                                              ja ? juce::String(juce::CharPointer_UTF8("iTunes \xe3\x81\x8b\xe3\x82\x89\xe8\xaa\xad\xe3\x81\xbf\xe8\xbe\xbc\xe3\x82\x80..."))
                                                 : juce::String("Import iTunes..."),
                                              ja ? juce::String(juce::CharPointer_UTF8("\xe3\x82\xaa\xe3\x83\xbc\xe3\x83\x87\xe3\x82\xa3\xe3\x82\xaa CD \xe3\x81\x8b\xe3\x82\x89\xe8\xaa\xad\xe3\x81\xbf\xe8\xbe\xbc\xe3\x82\x80..."))
                                                 : juce::String("Import Audio CD..."),
                                          };
                                          for (int i = 0; i < 4; ++i)
                                          {
                                              // Items are 24 high and 26 apart, so they begin at
                                              // 6, 32, 58 and 84, and the last ends at 108 of the
                                              // 120 px.
                                              const juce::Rectangle<int> area(3, 6 + 26 * i, w - 6, 24);
                                              // Restores the graphics state after each item, so a
                                              // colour, font or clip set for one does not reach
                                              // the next.
                                              juce::Graphics::ScopedSaveState state(g);
                                              // The second item is highlighted and the fourth
                                              // ticked; the first one carries a shortcut text.
                                              look.drawPopupMenuItem(g, area, false, true, i == 1, i == 3, false,
                                                                     items[i], i == 0 ? "Ctrl+O" : "", nullptr,
                                                                     nullptr);
                                          }
                                      }),
              "popup menu");

    struct Menus : juce::MenuBarModel
    {
        juce::StringArray getMenuBarNames() override { return { "File", "Edit", "Control", "View", "Help" }; }
        // The menus may be empty, because only the bar with its names is pictured and none is
        // opened.
        juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
        void menuItemSelected(int, int) override {}
    };
    // The bars keep a pointer to this model and still use it when they are destroyed with the
    // sheet.
    static Menus menus;
    for (int i = 0; i < 2; ++i)
    {
        auto bar = std::make_unique<juce::MenuBarComponent>(&menus);
        bar->setSize(340, 24);
        if (i == 1)
            bar->setEnabled(false);
        sheet.add(std::move(bar), i == 0 ? "menu bar" : "menu bar disabled");
    }
    // The progress bar reads this by reference at each update, so it too must outlast the sheet.
    static double progress = 0.5;
    auto bar = std::make_unique<juce::ProgressBar>(progress);
    bar->setSize(220, 20);
    sheet.add(std::move(bar), "progress 0.5");
    // The level is captured by value because the loop variable is gone by the time the cell is
    // painted.
    for (float level : { 0.1f, 0.6f, 1.0f })
        sheet.add(std::make_unique<Drawn>(100, 20,
                                          [&look, level](juce::Graphics& g, int w, int h) {
                                              look.drawLevelMeter(g, w, h, level);
                                          }),
                  "meter " + juce::String(level, 1));
    sheet.add(std::make_unique<Drawn>(240, 80,
                                      [&look](juce::Graphics& g, int w, int h) {
                                          look.drawTooltip(g, "Loop\nbetween A and B", w, h);
                                      }),
              "tooltip");

    // Both tables share this model, which is possible because it holds no state of its own.
    static GalleryRows rows;
    for (int i = 0; i < 2; ++i)
    {
        auto table = std::make_unique<CTUTableListBox>("t", &rows);
        table->getHeader().addColumn("Name", 1, 180);
        table->getHeader().addColumn("Time", 2, 80);
        // Sorting by the first column is set so that the header shows its arrow.
        table->getHeader().setSortColumnId(1, true);
        table->setSize(340, 220);
        // The list views give their lists this background.
        table->setColour(juce::ListBox::backgroundColourId, juce::Colour(0xFF323232));
        table->setRowHeight(20);
        // Rows count from 0, so this selects "Song 3".
        table->selectRow(2);
        // The drag callback is called directly, which shows the drop feedback without a real drag.
        if (i == 1)
            table->fileDragEnter({ "/a.wav" }, 10, 100);
        sheet.add(std::move(table), i == 0 ? "table, 30 rows" : "table, file dragged over");
    }
    return shoot(sheet, folder.getChildFile("stock.png"));
}

// The whole screen with the hint window of a hovered button, taken the way a
// user sees it.
bool hoveredTooltip(const juce::File& folder)
{
    CTUTextButton button("b", juce::String());
    button.SetImage(png("EditorButtonEffect"), 2);
    button.SetHint(text("AlertClearSongTitle", "Close the current song?"));
    button.setTooltip(text("AlertClearSongMsg", "The current song is closed."));
    button.setTopLeftPosition(60, 60);
    toolkittest::HoverScene scene(button);
    // The hover is played with the real pointer; its result tells whether the hint came up.
    const bool shown = scene.hover();
    pump(300);
    const auto file = folder.getChildFile("tooltip-window.png");
    juce::ChildProcess import;
    // Evaluated from left to right: without a hint the capture is not started, and a capture that
    // hangs is given up after ten seconds. The root window is taken because the hint is a window
    // of its own, which a snapshot of the button would not contain.
    const bool ok = shown && import.start(juce::StringArray { "import", "-window", "root", file.getFullPathName() })
                    && import.waitForProcessToFinish(10000) && file.existsAsFile();
    std::cout << file.getFullPathName() << (ok ? "" : " (failed)") << "\n";
    return ok;
}
} // namespace

// Sets up the bundle, the resources, the look and the managers in the order in which they depend
// on each other, draws the five pictures and takes everything down again. The exit code is 0 if
// all were written, 1 if one failed and 2 for a missing argument.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: toolkit_gallery <folder>\n";
        return 2;
    }
    // A relative argument is taken from the working directory, while an absolute path is used as
    // it is.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    folder.createDirectory();
    // Has to exist before the first component and outlive the last one, so it is declared ahead of
    // them all.
    juce::ScopedJuceInitialiser_GUI gui;
    // The folder is set before the resource instance is created, since the images and texts come
    // from the bundle.
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    // This covers the framework's own default look, which is in force until the look below
    // replaces it.
    if (FontManager::get().getMode() == FontManager::kModeJapanese)
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName(
            platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
    GuiManager::CreateInstance();
    bool ok = true;
    {
        // The block ends the look's life before the singletons below are destroyed.
        CTULookAndFeel look;
        // The typeface name belongs to each look separately, so the new one has to be told again.
        if (FontManager::get().getMode() == FontManager::kModeJapanese)
            look.setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        // The call stands on the left of the && so that it runs even after an earlier failure; the
        // other way round, one failed sheet would skip all the rest.
        ok = buttons(folder) && ok;
        ok = knobsAndSliders(folder, look) && ok;
        ok = labels(folder) && ok;
        ok = stock(folder, look) && ok;
        ok = hoveredTooltip(folder) && ok;
        // Withdrawn while the look still exists, as the framework would otherwise be left with a
        // default that has been destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    // The managers go in reverse order, with the resources last because they were created first.
    GuiManager::DestroyInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    return ok ? 0 : 1;
}
