#include "resources/tools/artwork/ShortcutSheet.h"

#include <vector>

namespace artwork
{
namespace
{
// The key a menu element's "ShortCut" and "Modifier" give, as the menu
// shows it on this platform (the command modifier is Ctrl).
juce::String keyText(const juce::XmlElement& item)
{
    const auto key = item.getStringAttribute("ShortCut");
    if (key.isEmpty())
        return {};
    const auto modifier = item.getStringAttribute("Modifier");
    juce::String text;
    if (modifier.contains("C") || modifier.contains("T"))
        text << "Ctrl+";
    if (modifier.contains("A"))
        text << "Alt+";
    if (modifier.contains("S"))
        text << "Shift+";
    if (key == "space" || key == "left" || key == "right" || key == "return")
        return text + key.substring(0, 1).toUpperCase() + key.substring(1);
    return text + key.substring(0, 1).toUpperCase();
}

void collect(const juce::XmlElement& menu, const juce::String& path, std::vector<std::pair<juce::String, juce::String>>& rows)
{
    for (const auto* item : menu.getChildIterator())
    {
        const auto name = item->getStringAttribute("Name");
        if (item->getNumChildElements() > 0)
            collect(*item, path + name + " > ", rows);
        else if (const auto key = keyText(*item); key.isNotEmpty())
            rows.emplace_back(path + name.replace("|", " / "), key);
    }
}

// Text inside a PDF string: the three characters with a meaning escaped.
juce::String pdfText(const juce::String& text)
{
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)");
}
} // namespace

juce::MemoryBlock shortcutSheet(const juce::XmlElement& menuBar)
{
    std::vector<std::pair<juce::String, juce::String>> rows;
    collect(menuBar, {}, rows);

    // One A4 page in the standard Helvetica, which every PDF reader has, so
    // nothing is embedded and the file carries no dates: the same menu gives
    // the same bytes.
    juce::String content;
    content << "BT /F1 20 Tf 56 780 Td (Tumbra keyboard shortcuts) Tj ET\n";
    int y = 740;
    for (const auto& [command, key] : rows)
    {
        content << "BT /F1 11 Tf 56 " << y << " Td (" << pdfText(command) << ") Tj ET\n";
        content << "BT /F1 11 Tf 400 " << y << " Td (" << pdfText(key) << ") Tj ET\n";
        y -= 18;
    }

    const juce::String objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + juce::String(content.getNumBytesAsUTF8()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };

    juce::MemoryOutputStream out;
    out << "%PDF-1.4\n";
    std::vector<juce::int64> offsets;
    int number = 1;
    for (const auto& object : objects)
    {
        offsets.push_back(out.getPosition());
        out << number++ << " 0 obj\n" << object << "\nendobj\n";
    }
    const auto xref = out.getPosition();
    out << "xref\n0 " << number << "\n0000000000 65535 f \n";
    for (const auto offset : offsets)
        out << juce::String(offset).paddedLeft('0', 10) << " 00000 n \n";
    out << "trailer\n<< /Size " << number << " /Root 1 0 R >>\nstartxref\n" << juce::String(xref) << "\n%%EOF\n";
    return out.getMemoryBlock();
}
} // namespace artwork
