#pragma once
// Accessible elements on world-map objects: the map projects each object's bounds onto the
// screen and the element follows whether the object is shown.
#include "accessibility/Orvane_BaseElement.h"

#include <functional>

class Orvane_BaseElement_3D : public Orvane_BaseElement {
public:
    enum EType { EButton = 1, ELabel = 2 };

    using Orvane_BaseElement::Orvane_BaseElement;

    virtual EType GetElementType() const = 0;

    // Whether the map object the element stands for is active; unset means no such object.
    std::function<bool()> m_ReferenceObjectActive;
};

class AccessibleButton_3D : public Orvane_BaseElement_3D {
public:
    AccessibleButton_3D() : Orvane_BaseElement_3D(EAccessibleRole::Button) {}

    EType GetElementType() const override { return EButton; }
    // Active while the base says so and its reference object (if set) is active; it is always
    // interactable, and a dimmed one is still read while disabled interactables are spoken.
    bool IsActive() const override;

    bool m_SpeakDisabledInteractables = true;
};

class AccessibleLabel_3D : public Orvane_BaseElement_3D {
public:
    AccessibleLabel_3D() : Orvane_BaseElement_3D(EAccessibleRole::Label) {}

    EType GetElementType() const override { return ELabel; }
    bool IsActive() const override;
};
