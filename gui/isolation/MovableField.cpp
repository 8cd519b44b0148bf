/*
 * Lets registered components be dragged within limits while a mediator decides the final position.
 * The field listens to the components' mouse events, turns the pointer into a limited corner
 * position and reports it through the component's MovableObject. Accepted positions come back
 * through setParameter, and the components are placed from those stored numbers. The dragging
 * flag, set on press and cleared on release, decides whether a position write lays out the whole
 * field or leaves the placing to mouseDrag.
 */
#include "gui/isolation/MovableField.h"

#include "gui/isolation/QXRMediator.h"

#include <cmath>

namespace
{
// The order must match MovableObject::Index, since the constructor pairs names with indices by
// position.
const char* const kNames[MovableObject::kNumIndices] = { "PosX", "MinX", "MaxX", "PosY", "MinY", "MaxY" };

// The span of one axis that the component's top-left corner may take.
// Integer arithmetic: a component as large as its range cannot move and is
// centred on it.
void axisBounds(int minimum, int maximum, int size, int& low, int& high)
{
    // For minimum 0 and maximum 240, size 40 gives low 0 and high 200. Size 300 gives -30 for
    // both, so the component overhangs equally on each side.
    const int range = maximum - minimum;
    low = range > size ? minimum : (minimum + maximum) / 2 - size / 2;
    high = range - size > 0 ? low + (range - size) : low;
}

int truncatedToInt(double value)
{
    // Converting a NaN, an infinity or a number beyond the int range is undefined in C++, so the
    // first two become 0 and large numbers are limited before the cast.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::fmax(-1.0e9, std::fmin(1.0e9, value)));
}
} // namespace

MovableObject::MovableObject(MovableField* field, int lowX, int highX, int lowY, int highY) : m_pField(field)
{
    const double lx = lowX, hx = highX, ly = lowY, hy = highY;
    const double starts[kNumIndices] = { lx + highX / 2, lx, hx, ly + highY / 2, ly, hy };
    for (int i = 0; i < kNumIndices; ++i)
    {
        const bool xAxis = i < kPosY;
        m_descriptions[static_cast<std::size_t>(i)] = { kNames[i], xAxis ? lx : ly, xAxis ? hx : hy, starts[i] };
    }
    m_parameters.addParameterDescriptions(m_descriptions.data(), m_descriptions.size());
}

MovableObject::~MovableObject() = default;

void MovableObject::setParameter(int index, double& value)
{
    m_parameters.setParameter(index, value);
    switch (index)
    {
    case kPosX:
    case kPosY:
        // While this object is dragged, a write is just stored and mouseDrag places the component
        // after reporting both axes. Otherwise each axis write would lay out the field, the first
        // with the new x and the old y.
        if (!m_bDragging && m_pField != nullptr)
            m_pField->updated();
        break;
    case kMinX:
        // mouseDrag reads its limits from these descriptions, so a range write takes effect at the
        // next drag event.
        m_descriptions[kPosX].minimum = value;
        break;
    case kMaxX:
        m_descriptions[kPosX].maximum = value;
        break;
    case kMinY:
        m_descriptions[kPosY].minimum = value;
        break;
    case kMaxY:
        m_descriptions[kPosY].maximum = value;
        break;
    default:
        break;
    }
}

IParameter::ParameterDescription* MovableObject::getParameterDescription(int index)
{
    if (index >= 0 && index < kNumIndices)
        return &m_descriptions[static_cast<std::size_t>(index)];
    return m_placeholder.get();
}

void MovableObject::valueChanged(int index, double& value)
{
    if (m_pMediator != nullptr)
        m_pMediator->setParameterFrom(this, index, value);
}

// -----------------------------------------------------------------------------

MovableField::MovableField()
{
    setName("MovableField");
    setSize(240, 64);
}

MovableField::~MovableField()
{
    // The owner may delete the components before or after the field.
    for (const SEntry& entry : m_entries)
        if (juce::Component* component = entry.alive.getComponent())
            component->removeMouseListener(this);
}

void MovableField::registerInfo(RegisterInfo& info)
{
    if (info.component == nullptr)
        return;
    int lowX = 0, highX = 0, lowY = 0, highY = 0;
    axisBounds(info.minX, info.maxX, info.component->getWidth(), lowX, highX);
    axisBounds(info.minY, info.maxY, info.component->getHeight(), lowY, highY);
    // One listener registration per component, however often it is registered.
    info.component->removeMouseListener(this);
    info.component->addMouseListener(this, true);
    // The size before the append is the new entry's index. Entries are never removed, so colleague
    // indices stay fixed; a component registered again maps to its newest entry.
    m_indices[info.component] = static_cast<int>(m_entries.size());
    // The object lives on the heap, so its address survives growth of the vector and pointers from
    // getColleague stay valid as long as the field.
    m_entries.push_back({ info.component, info.component, std::make_unique<MovableObject>(this, lowX, highX, lowY, highY), -1, -1 });
}

void MovableField::registerInfos(RegisterInfo* infos, int count)
{
    for (int i = 0; infos != nullptr && i < count; ++i)
        registerInfo(infos[i]);
}

Tumbra::QXRColleague* MovableField::getColleague(int index) const
{
    if (index < 0 || index >= getNumEntries())
        return nullptr;
    return m_entries[static_cast<std::size_t>(index)].object.get();
}

void MovableField::updated()
{
    for (const SEntry& entry : m_entries)
        entry.component->setTopLeftPosition(truncatedToInt(entry.object->getParameter(MovableObject::kPosX)),
                                             truncatedToInt(entry.object->getParameter(MovableObject::kPosY)));
}

void MovableField::resized()
{
    updated();
}

int MovableField::indexOf(const juce::Component* component) const
{
    const auto found = m_indices.find(component);
    return found != m_indices.end() ? found->second : -1;
}

void MovableField::mouseDown(const juce::MouseEvent& e)
{
    // The listener also hears nested children, but their events carry the child as eventComponent,
    // which has no entry unless it was registered itself.
    const int index = indexOf(e.eventComponent);
    if (index < 0)
        return;
    m_iCurrent = index;
    SEntry& entry = m_entries[static_cast<std::size_t>(index)];
    // The press point is relative to the component's corner. mouseDrag subtracts it so that the
    // grabbed spot stays under the pointer instead of the corner jumping there.
    entry.pressX = e.getPosition().x;
    entry.pressY = e.getPosition().y;
    entry.object->setDragging(true);
}

void MovableField::mouseDrag(const juce::MouseEvent& e)
{
    const int index = indexOf(e.eventComponent);
    if (index < 0 || m_iCurrent < 0)
        return;
    SEntry& current = m_entries[static_cast<std::size_t>(m_iCurrent)];
    juce::Component* component = e.eventComponent;
    // Limits and pointer are compared in screen coordinates because the event is relative to a
    // component that itself moves during the drag.
    const juce::Point<int> pointer = component->localPointToGlobal(e.getPosition());

    MovableObject& object = *current.object;
    const IParameter::ParameterDescription* px = object.getParameterDescription(MovableObject::kPosX);
    const IParameter::ParameterDescription* py = object.getParameterDescription(MovableObject::kPosY);
    // This rectangle spans the allowed corner positions, not the area the component covers; its
    // size is already taken off the upper limits.
    const juce::Rectangle<int> allowed = localAreaToGlobal(juce::Rectangle<int>(
        truncatedToInt(px->minimum), truncatedToInt(py->minimum), truncatedToInt(px->maximum - px->minimum),
        truncatedToInt(py->maximum - py->minimum)));

    const juce::Point<int> parentOrigin = component->getParentComponent() != nullptr
                                              ? component->getParentComponent()->localPointToGlobal(juce::Point<int>())
                                              : juce::Point<int>();
    // With field and parent at screen x 300 and corner range 0..200, a press 10 pixels inside and
    // a pointer at 400 give 390, which is 90 in the parent. A pointer at 600 gives 590, limited to
    // 500, which is 200 in the parent.
    double newX = juce::jlimit(allowed.getX(), allowed.getRight(), pointer.x - current.pressX) - parentOrigin.x;
    double newY = juce::jlimit(allowed.getY(), allowed.getBottom(), pointer.y - current.pressY) - parentOrigin.y;
    object.valueChanged(MovableObject::kPosX, newX);
    object.valueChanged(MovableObject::kPosY, newY);

    // Where the mediator wrote back; a report it ignored leaves the component where it was.
    if (object.isDragging())
    {
        MovableObject& own = *m_entries[static_cast<std::size_t>(index)].object;
        component->setTopLeftPosition(truncatedToInt(own.getParameter(MovableObject::kPosX)),
                                      truncatedToInt(own.getParameter(MovableObject::kPosY)));
    }
    // Repainting the parent also redraws its other children, including those whose setParameter
    // does not repaint, as with LandRBar.
    if (juce::Component* parent = component->getParentComponent())
        parent->repaint();
}

void MovableField::mouseUp(const juce::MouseEvent& e)
{
    // From here on a position write lays out the field again. Nothing is placed on release, since
    // the last drag event already did that.
    if (indexOf(e.eventComponent) >= 0 && m_iCurrent >= 0)
        m_entries[static_cast<std::size_t>(m_iCurrent)].object->setDragging(false);
}
