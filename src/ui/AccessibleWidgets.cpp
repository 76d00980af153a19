#include "ui/AccessibleWidgets.h"

#include "accessibility/AccessibleWords.h"
#include "accessibility/Orvane_AccessibilityManager.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Slider.h"

#include <cmath>

namespace ui {
namespace {

// What a widget keeps beside it: its element, and its layer when it is a screen or window.
class AccessibleNode final : public AccessibleHook {
public:
    std::unique_ptr<Orvane_ElementLayer> layer;
    std::unique_ptr<WidgetElement> element;
};

AccessibleInterface*& Registered()
{
    static AccessibleInterface* instance = nullptr;
    return instance;
}

AccessibleNode* NodeOf(const Widget& widget)
{
    return dynamic_cast<AccessibleNode*>(widget.GetAccessibleHook());
}

AccessibleNode& EnsureNode(Widget& widget)
{
    if (AccessibleNode* node = NodeOf(widget)) {
        return *node;
    }
    auto node = std::make_unique<AccessibleNode>();
    AccessibleNode& ref = *node;
    widget.SetAccessibleHook(std::move(node));
    return ref;
}

EAccessibleRole RoleOf(const Widget& widget)
{
    switch (widget.Role()) {
    case AccessibleRole::Text:
        return EAccessibleRole::Label;
    case AccessibleRole::Button:
        return EAccessibleRole::Button;
    case AccessibleRole::Toggle:
        return EAccessibleRole::Toggle;
    case AccessibleRole::Slider:
        return EAccessibleRole::Slider;
    case AccessibleRole::Image:
        return EAccessibleRole::Image;
    case AccessibleRole::None:
    case AccessibleRole::Group:
        break;
    }
    return EAccessibleRole::None;
}

// Controls and texts are read; a control's own label is part of it, not an element of its own.
bool Readable(const Widget& widget)
{
    return widget.IsFocusable() || widget.Role() == AccessibleRole::Text ||
           widget.Role() == AccessibleRole::Image;
}

// Inside a control only what stands on its own is read apart from it: a control of its own (the
// details button on a building card) or a text the game wrote a spoken text for.
bool ReadableInsideControl(const Widget& widget)
{
    return widget.IsFocusable() || (Readable(widget) && !widget.Widget::AccessibleText().empty());
}

void Attach(Widget& widget, Orvane_ElementLayer& layer, bool insideControl = false)
{
    for (const auto& child : widget.Children()) {
        Widget& w = *child;
        if (const AccessibleNode* node = NodeOf(w); node && node->layer) {
            continue; // a nested screen or window keeps its own elements
        }
        if (insideControl ? ReadableInsideControl(w) : Readable(w)) {
            AccessibleNode& node = EnsureNode(w);
            if (!node.element) {
                node.element = std::make_unique<WidgetElement>(w);
            }
            node.element->AttachTo(layer);
        }
        Attach(w, layer, insideControl || w.IsFocusable());
    }
}

// Every layer in the tree takes in the widgets added below it since it was made.
void AttachAllLayers(Widget& widget)
{
    if (const AccessibleNode* node = NodeOf(widget); node && node->layer) {
        Attach(widget, *node->layer);
    }
    for (const auto& child : widget.Children()) {
        AttachAllLayers(*child);
    }
}

Orvane_ElementLayer* NearestLayer(const Widget& widget)
{
    for (const Widget* w = &widget; w; w = w->Parent()) {
        if (const AccessibleNode* node = NodeOf(*w); node && node->layer) {
            return node->layer.get();
        }
    }
    return nullptr;
}

} // namespace

// --- the element

WidgetElement::WidgetElement(Widget& widget) : Orvane_BaseElement(RoleOf(widget)), m_Widget(widget)
{
    m_OnActivate = [this] { return m_Widget.Activate(); };
    m_OnAdjust = [this](int steps) { return m_Widget.Adjust(steps); };
    if (auto* toggle = dynamic_cast<Toggle*>(&widget)) {
        m_ValueText = [toggle] { return accessibility::OnOff(toggle->IsOn()); };
    } else if (auto* slider = dynamic_cast<Slider*>(&widget)) {
        m_ValueText = [slider] {
            return std::to_string(static_cast<int>(std::lround(slider->Value() * 100.0f))) + "%";
        };
    }
    // The toolkit's focus follows the reader's, so the focus ring shows where the reader is.
    m_OnFocusChanged = [this](bool focused) {
        AccessibleInterface* access = AccessibleInterface::Instance();
        if (focused && access && !m_Widget.IsDestroying() && m_Widget.Root() == &access->Root()) {
            access->Root().SetFocus(&m_Widget);
        }
    };
}

bool WidgetElement::IsActive() const
{
    if (!m_Widget.IsVisibleInTree() || m_Widget.IsDestroying()) {
        return false;
    }
    return IsControl() || !SpokenText().empty();
}

bool WidgetElement::IsInteractable() const
{
    return m_Widget.IsEnabledInTree();
}

Orvane_Bounds WidgetElement::GetBounds() const
{
    const Rect r = m_Widget.WorldBounds();
    return {r.x, r.y, r.w, r.h};
}

std::string WidgetElement::SpokenText() const
{
    if (!m_Text.empty()) {
        return Orvane_BaseElement::SpokenText();
    }
    return m_Widget.AccessibleText();
}

// --- the interface

AccessibleInterface::AccessibleInterface(UiRoot& root) : m_Root(root)
{
    Registered() = this;
    m_Root.SetKeyHandler([this](const KeyEvent& event) { return HandleKey(event); });
}

AccessibleInterface::~AccessibleInterface()
{
    m_Root.SetKeyHandler({});
    if (Registered() == this) {
        Registered() = nullptr;
    }
}

AccessibleInterface* AccessibleInterface::Instance()
{
    return Registered();
}

Orvane_ElementLayer& AccessibleInterface::MakeLayer(Widget& container, std::string name, bool modal,
                                                    Orvane_ElementLayer::EOrder order)
{
    AccessibleNode& node = EnsureNode(container);
    if (!node.layer) {
        node.layer = std::make_unique<Orvane_ElementLayer>(std::move(name), modal, order);
    }
    Attach(container, *node.layer);
    return *node.layer;
}

void AccessibleInterface::AttachSubtree(Widget& container)
{
    if (Orvane_ElementLayer* layer = NearestLayer(container)) {
        Attach(container, *layer);
    }
}

WidgetElement* AccessibleInterface::ElementOf(const Widget& widget)
{
    const AccessibleNode* node = NodeOf(widget);
    return node ? node->element.get() : nullptr;
}

Orvane_ElementLayer* AccessibleInterface::LayerOf(const Widget& widget)
{
    const AccessibleNode* node = NodeOf(widget);
    return node ? node->layer.get() : nullptr;
}

bool AccessibleInterface::HandleKey(const KeyEvent& event)
{
    using Key = Orvane_AccessibilityManager::EKey;
    if (!event.down || !event.text.empty()) {
        return false;
    }
    Key key;
    switch (event.key) {
    case SDLK_TAB:
        key = Key::Tab;
        break;
    case SDLK_UP:
        key = Key::Up;
        break;
    case SDLK_DOWN:
        key = Key::Down;
        break;
    case SDLK_LEFT:
        key = Key::Left;
        break;
    case SDLK_RIGHT:
        key = Key::Right;
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        key = Key::Enter;
        break;
    case SDLK_SPACE:
        key = Key::Space;
        break;
    case SDLK_HOME:
        key = Key::Home;
        break;
    case SDLK_END:
        key = Key::End;
        break;
    case SDLK_BACKSPACE:
        key = Key::Backspace;
        break;
    default:
        return false; // Escape stays with the screen system's back key
    }
    // Screens build parts of themselves later (rows, buttons of a refreshed list).
    AttachAllLayers(m_Root.Tree());
    if (Orvane_AccessibilityManager::NavigableElements().empty()) {
        return false;
    }
    // A touch or the screen may have moved the toolkit's focus since the last key; start from
    // there, so that Enter acts on what the ring marks. A widget the reader has no element for
    // leaves Enter to the toolkit.
    if (Widget* focus = m_Root.Focus(); focus != nullptr && focus != m_SeenFocus.Get()) {
        WidgetElement* element = ElementOf(*focus);
        if (element == nullptr || element->Layer() == nullptr) {
            Orvane_AccessibilityManager::SetFocusSilently(nullptr);
        } else if (element != Orvane_AccessibilityManager::GetFocusedElement()) {
            Orvane_AccessibilityManager::SetFocusSilently(element);
        }
    }
    bool used = true;
    if (!(key == Key::Enter || key == Key::Space) || !event.repeat) {
        used = Orvane_AccessibilityManager::HandleKey(key, event.Shift(), event.Ctrl());
    }
    m_SeenFocus = m_Root.Focus() ? m_Root.Focus()->Handle() : WidgetHandle<>();
    return used;
}

} // namespace ui
