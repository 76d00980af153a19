/*
 * Works out whether map-object elements are active: an unset reference callback counts as shown,
 * and only buttons also weigh whether they are interactable.
 */
#include "accessibility/Orvane_BaseElement_3D.h"

bool AccessibleButton_3D::IsActive() const
{
    if (!Orvane_BaseElement::IsActive()) {
        return false;
    }
    if (m_ReferenceObjectActive && !m_ReferenceObjectActive()) {
        return false;
    }
    return IsInteractable() || m_SpeakDisabledInteractables;
}

bool AccessibleLabel_3D::IsActive() const
{
    return Orvane_BaseElement::IsActive() &&
           (!m_ReferenceObjectActive || m_ReferenceObjectActive());
}
