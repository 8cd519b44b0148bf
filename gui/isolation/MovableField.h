#pragma once

#include "gui/isolation/GenericParameter.h"
#include "gui/isolation/QXRColleague.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

class MovableField;

// A drag never moves a component directly: the field hands the wanted
// position to the component's object, the object reports it to the
// mediator, the mediator writes back what it accepts, and the field places
// each component where its object says.
class MovableFieldMoveListener
{
public:
    virtual ~MovableFieldMoveListener() = default;
    virtual void valueChanged(int index, double& value) = 0;
};

// The colleague of one component of a movable field: its top-left corner and
// the allowed range on each axis, "PosX", "MinX", "MaxX", "PosY", "MinY",
// "MaxY". The bounds of "PosX" and "PosY" follow the range parameters.
class MovableObject : public Tumbra::QXRColleague, public MovableFieldMoveListener
{
public:
    enum Index
    {
        kPosX,
        kMinX,
        kMaxX,
        kPosY,
        kMinY,
        kMaxY,
        kNumIndices
    };

    // The axis bounds low and high become every description's range.
    MovableObject(MovableField* field, int lowX, int highX, int lowY, int highY);
    ~MovableObject() override;

    void setMediator(Tumbra::QXRMediator* mediator) override { m_pMediator = mediator; }
    // A position write re-lays the field unless this object is being dragged;
    // a range write moves the position's bounds but not the position.
    void setParameter(int index, double& value) override;
    int getNumParameter() override { return kNumIndices; }
    double getParameter(int index) override { return m_parameters.getParameter(index); }
    std::string getValueExpression(int index, const double& value) override
    {
        return m_parameters.getValueExpression(index, value);
    }
    ParameterDescription* getParameterDescription(int index) override;

    // A dragged position: reported to the mediator, not stored.
    void valueChanged(int index, double& value) override;

    bool isDragging() const noexcept { return m_bDragging; }
    void setDragging(bool dragging) noexcept { m_bDragging = dragging; }

private:
    GenericParameter m_parameters;
    std::array<ParameterDescription, kNumIndices> m_descriptions {};
    PlaceholderDescription m_placeholder;
    Tumbra::QXRMediator* m_pMediator = nullptr;
    MovableField* m_pField;
    bool m_bDragging = false;
};

// Lets the user drag ordinary components inside allowed ranges. The field
// paints nothing and has no children: the components it moves are children
// of its owner, laid over it, and the owner places the field at its own
// origin so that field and owner coordinates coincide.
class MovableField : public juce::Component
{
public:
    using MoveListener = MovableFieldMoveListener;

    // One component to register; the ranges are the span the whole
    // component may occupy, in field coordinates.
    struct RegisterInfo
    {
        juce::Component* component;
        int minX;
        int maxX;
        int minY;
        int maxY;
    };

    MovableField();
    ~MovableField() override;

    // Size the component first: its size decides how far it can move.
    void registerInfo(RegisterInfo& info);
    void registerInfos(RegisterInfo* infos, int count);
    // Null outside the entries.
    Tumbra::QXRColleague* getColleague(int index) const;
    int getNumEntries() const noexcept { return static_cast<int>(m_entries.size()); }

    // Places every component at its object's position.
    void updated();
    void resized() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    struct SEntry
    {
        juce::Component* component;
        juce::Component::SafePointer<juce::Component> alive; // the same, cleared when it goes
        std::unique_ptr<MovableObject> object;
        int pressX;
        int pressY;
    };

    // The entry index of a registered component, -1 for anything else.
    int indexOf(const juce::Component* component) const;

    std::vector<SEntry> m_entries;
    std::map<const juce::Component*, int> m_indices;
    int m_iCurrent = -1;

    JUCE_DECLARE_NON_COPYABLE(MovableField)
};
