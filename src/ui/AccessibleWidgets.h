#pragma once
// Puts the widget tree into the screen reader: a widget's accessible element reads the widget's
// text, role, state and place live, and Enter, Space and the arrows act on the widget; screens
// and windows become focus layers (a window's layer is modal). The keys go to the reader first;
// while it reaches no element they fall through to the toolkit's own keyboard navigation.
//
//   ui::AccessibleInterface access(root);                      // once, beside the root
//   ui::AccessibleInterface::MakeLayer(screenRoot, "Title");    // when a screen is built
//   ui::AccessibleInterface::MakeLayer(windowRoot, "Options", true);
//   ui::AccessibleInterface::AttachSubtree(container);          // after adding widgets later
#include "accessibility/Orvane_BaseElement.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/Widget.h"

#include <memory>
#include <string>

namespace ui {

class WidgetElement final : public Orvane_BaseElement {
public:
    explicit WidgetElement(Widget& widget);

    bool IsActive() const override;
    bool IsInteractable() const override;
    Orvane_Bounds GetBounds() const override;
    // The game's m_Text when it wrote one, else what the widget shows.
    std::string SpokenText() const override;
    Widget& GetWidget() const { return m_Widget; }

private:
    Widget& m_Widget;
};

// Installs the reader's key handling on a root for its lifetime; it must go before the root.
class AccessibleInterface {
public:
    explicit AccessibleInterface(UiRoot& root);
    ~AccessibleInterface();
    AccessibleInterface(const AccessibleInterface&) = delete;
    AccessibleInterface& operator=(const AccessibleInterface&) = delete;

    static AccessibleInterface* Instance();
    UiRoot& Root() { return m_Root; }

    // Makes `container` a focus layer and attaches the usable widgets and texts below it.
    static Orvane_ElementLayer&
    MakeLayer(Widget& container, std::string name, bool modal = false,
              Orvane_ElementLayer::EOrder order = Orvane_ElementLayer::EOrder::Registration);
    // Attaches widgets added since to the nearest layer above each; idempotent.
    static void AttachSubtree(Widget& container);
    // The widget's element, null when it has none.
    static WidgetElement* ElementOf(const Widget& widget);
    static Orvane_ElementLayer* LayerOf(const Widget& widget);

    // SDL keys to the reader; true when it used the key.
    bool HandleKey(const KeyEvent& event);

private:
    UiRoot& m_Root;
    // The toolkit's focus as the last key left it.
    WidgetHandle<> m_SeenFocus;
};

} // namespace ui
