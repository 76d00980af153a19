/*
 * Composes what is read for an element and keeps the links between elements and layers consistent.
 * Each side holds plain pointers to the other, so whichever is destroyed first unlinks itself from
 * the survivor. The focus itself lives in the manager, which is told when elements and layers come
 * and go. FocusOrder filters a layer's active elements and, for position order, sorts them into
 * rows.
 */
#include "accessibility/Orvane_BaseElement.h"

#include "accessibility/AccessibleWords.h"
#include "accessibility/Orvane_AccessibilityManager.h"
#include "core/Localization.h"

#include <algorithm>
#include <iterator>

using accessibility::EWord;
using accessibility::Word;

Orvane_BaseElement::Orvane_BaseElement(EAccessibleRole role)
    : m_Role(role), m_Id(Orvane_AccessibilityManager::NextElementId())
{
}

Orvane_BaseElement::~Orvane_BaseElement()
{
    // The manager is told before Detach, while Layer() still names the element's layer. Any
    // derived part is already destroyed here, so virtual calls on the element reach the base
    // versions.
    Orvane_AccessibilityManager::ElementGone(*this);
    Detach();
}

void Orvane_BaseElement::SelectItem(bool forceRepeatItem)
{
    Orvane_AccessibilityManager::Focus(this, true, forceRepeatItem);
}

bool Orvane_BaseElement::HasFocus() const
{
    return Orvane_AccessibilityManager::GetFocusedElement() == this;
}

bool Orvane_BaseElement::IsControl() const
{
    switch (m_Role) {
    case EAccessibleRole::Button:
    case EAccessibleRole::Toggle:
    case EAccessibleRole::Slider:
        return true;
    default:
        return false;
    }
}

// With the text "120", the prefixes "Gold: {0}" and "Gold: " both give "Gold: 120". Only the first
// "{0}" is replaced, and the prefix itself is not localized. An empty text still returns its
// prefix.
std::string Orvane_BaseElement::SpokenText() const
{
    std::string text = m_IsLocalizationKey ? Localization::Get(m_Text) : m_Text;
    if (m_Prefix.empty()) {
        return text;
    }
    std::string wrapped = m_Prefix;
    if (const auto at = wrapped.find("{0}"); at != std::string::npos) {
        wrapped.replace(at, 3, text);
        return wrapped;
    }
    return wrapped + text;
}

// Joins text, role word, value and the dimmed word with ", ", leaving out an empty text or value
// so that no stray comma is read. The hint is not part of the result.
std::string Orvane_BaseElement::Reading() const
{
    std::vector<std::string> parts;
    if (std::string text = SpokenText(); !text.empty()) {
        parts.push_back(std::move(text));
    }
    switch (m_Role) {
    case EAccessibleRole::Button:
        parts.push_back(Word(EWord::Button));
        break;
    case EAccessibleRole::Toggle:
        parts.push_back(Word(EWord::Toggle));
        break;
    case EAccessibleRole::Slider:
        parts.push_back(Word(EWord::Slider));
        break;
    case EAccessibleRole::Image:
        parts.push_back(Word(EWord::Image));
        break;
    case EAccessibleRole::Heading:
        parts.push_back(Word(EWord::Heading));
        break;
    case EAccessibleRole::None:
    case EAccessibleRole::Label:
        break;
    }
    // Calling an unset std::function throws, so elements without a value are skipped here.
    if (m_ValueText) {
        if (std::string value = m_ValueText(); !value.empty()) {
            parts.push_back(std::move(value));
        }
    }
    if (!IsInteractable() && IsControl()) {
        parts.push_back(Word(EWord::Dimmed));
    }
    std::string reading;
    for (const std::string& part : parts) {
        if (!reading.empty()) {
            reading += ", ";
        }
        reading += part;
    }
    return reading;
}

void Orvane_BaseElement::AttachTo(Orvane_ElementLayer& layer)
{
    // Attaching again to the same layer keeps the element's place in the registration order. A
    // move to another layer puts it at the end there, and the Detach below keeps it from standing
    // in two lists.
    if (m_Layer == &layer) {
        return;
    }
    Detach();
    m_Layer = &layer;
    layer.m_Elements.push_back(this);
}

void Orvane_BaseElement::Detach()
{
    if (!m_Layer) {
        return;
    }
    std::erase(m_Layer->m_Elements, this);
    m_Layer = nullptr;
}

// --- layers

Orvane_ElementLayer::Orvane_ElementLayer(std::string name, bool modal, EOrder order)
    : m_Name(std::move(name)), m_Modal(modal), m_Order(order)
{
    Orvane_AccessibilityManager::AddLayer(*this);
}

Orvane_ElementLayer::~Orvane_ElementLayer()
{
    Orvane_AccessibilityManager::RemoveLayer(*this);
    // Elements may outlive their layer. Clearing the back pointer keeps a later Detach from
    // reaching into the destroyed list.
    for (Orvane_BaseElement* element : m_Elements) {
        element->m_Layer = nullptr;
    }
}

void Orvane_ElementLayer::BringToFront()
{
    Orvane_AccessibilityManager::LayerToFront(*this);
}

std::vector<Orvane_BaseElement*> Orvane_ElementLayer::FocusOrder() const
{
    std::vector<Orvane_BaseElement*> active;
    std::copy_if(m_Elements.begin(), m_Elements.end(), std::back_inserter(active),
                 [](const Orvane_BaseElement* e) { return e->IsActive(); });
    if (m_Order == EOrder::Registration || active.size() < 2) {
        return active;
    }
    std::vector<std::pair<Orvane_Bounds, Orvane_BaseElement*>> placed;
    placed.reserve(active.size());
    // The bounds are read once per element, so the sorts compare fixed values even where GetBounds
    // is computed live.
    for (Orvane_BaseElement* e : active) {
        placed.emplace_back(e->GetBounds(), e);
    }
    // Reading order: by top edge, then an element joins the row it overlaps by more than half
    // of the row's smallest height; rows read left to right.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first.y < b.first.y; });
    std::vector<Orvane_BaseElement*> ordered;
    std::size_t rowStart = 0;
    while (rowStart < placed.size()) {
        const float rowTop = placed[rowStart].first.y;
        // The row's top stays that of its first element while its height can only shrink. With
        // tops 100, 110, 130 and heights 40, 20, 40, the limit starts at 120 and admits the
        // second; it then falls to 110, so the third opens a new row. The minimum of 1 lets
        // elements without height share a row when their tops are equal.
        float rowHeight = std::max(placed[rowStart].first.h, 1.0f);
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < placed.size() && placed[rowEnd].first.y < rowTop + rowHeight * 0.5f) {
            rowHeight = std::min(rowHeight, std::max(placed[rowEnd].first.h, 1.0f));
            ++rowEnd;
        }
        const auto first = placed.begin() + static_cast<std::ptrdiff_t>(rowStart);
        const auto last = placed.begin() + static_cast<std::ptrdiff_t>(rowEnd);
        std::stable_sort(first, last,
                         [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
        for (auto it = first; it != last; ++it) {
            ordered.push_back(it->second);
        }
        rowStart = rowEnd;
    }
    return ordered;
}
