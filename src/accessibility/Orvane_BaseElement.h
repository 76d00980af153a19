#pragma once
// An accessible element: what the screen reader says for one widget (text, role, value, hint),
// where it is on screen, and what Enter, Space and the arrows do with it. The presentation keeps
// one beside every usable widget and keeps its text current; it joins the focus order through
// the layer (screen or window) it is attached to.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Orvane_ElementLayer;

// Virtual-screen rectangle of an element, top-left origin.
struct Orvane_Bounds {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

enum class EAccessibleRole {
    None = 0,
    Button = 1,
    Label = 2,
    Toggle = 3,
    Slider = 4,
    Image = 5,
    Heading = 6,
};

class Orvane_BaseElement {
public:
    explicit Orvane_BaseElement(EAccessibleRole role = EAccessibleRole::Label);
    virtual ~Orvane_BaseElement();
    Orvane_BaseElement(const Orvane_BaseElement&) = delete;
    Orvane_BaseElement& operator=(const Orvane_BaseElement&) = delete;

    // The spoken text, written by the game; a localization key when m_IsLocalizationKey.
    std::string m_Text;
    bool m_IsLocalizationKey = false;
    // Wraps the text: "{0}" stands for it, otherwise the prefix goes in front.
    std::string m_Prefix;
    // Read after the role, as its own kind of speech ("Double-tap to open").
    std::string m_Hint;

    EAccessibleRole m_Role;
    Orvane_Bounds m_Bounds;
    // Shown and part of the focus order; the widget's visibility in its tree.
    bool m_Active = true;
    // Usable now; a dimmed element is still read, with the word for dimmed.
    bool m_Interactable = true;

    // Enter or Space; true when it did something.
    std::function<bool()> m_OnActivate;
    // Left and right on adjustable elements (sliders); true when the value changed.
    std::function<bool(int steps)> m_OnAdjust;
    // The state read after the role: "on", "off", "50%".
    std::function<std::string()> m_ValueText;
    // Called with true when the element takes the focus and false when it loses it.
    std::function<void(bool receiveFocus)> m_OnFocusChanged;

    // Focuses and reads the element; an element that has the focus already is read again only
    // with forceRepeatItem.
    void SelectItem(bool forceRepeatItem);
    bool HasFocus() const;

    virtual bool IsActive() const { return m_Active; }
    virtual bool IsInteractable() const { return m_Interactable; }
    // Where the element is now; elements that follow a widget read it live.
    virtual Orvane_Bounds GetBounds() const { return m_Bounds; }
    // Whether keyboard focus stops here with the screen reader off (controls, not texts).
    bool IsControl() const;
    // The text as spoken: localized and wrapped in the prefix.
    virtual std::string SpokenText() const;
    // What focusing reads: "Play, button", "Music, switch, on", "Gold: 120".
    std::string Reading() const;

    void AttachTo(Orvane_ElementLayer& layer);
    void Detach();
    Orvane_ElementLayer* Layer() const { return m_Layer; }
    std::uint64_t Id() const { return m_Id; }

private:
    friend class Orvane_ElementLayer;

    Orvane_ElementLayer* m_Layer = nullptr;
    std::uint64_t m_Id;
};

// A group of elements that the focus moves through together: a screen, an overlay or a window.
// While a modal layer (a window) is open, only the topmost modal layer's elements are reachable.
class Orvane_ElementLayer {
public:
    enum class EOrder {
        Registration, // the order elements were attached in
        Position,     // reading order: rows top to bottom, each row left to right
    };

    explicit Orvane_ElementLayer(std::string name = {}, bool modal = false,
                                 EOrder order = EOrder::Registration);
    ~Orvane_ElementLayer();
    Orvane_ElementLayer(const Orvane_ElementLayer&) = delete;
    Orvane_ElementLayer& operator=(const Orvane_ElementLayer&) = delete;

    // Spoken when the focus enters the layer from another one (a window's heading).
    std::string m_Name;
    bool IsModal() const { return m_Modal; }
    EOrder Order() const { return m_Order; }
    void SetOrder(EOrder order) { m_Order = order; }
    // Puts the layer on top of the others (a touched window comes to the front).
    void BringToFront();

    // The active elements in focus order.
    std::vector<Orvane_BaseElement*> FocusOrder() const;
    const std::vector<Orvane_BaseElement*>& Elements() const { return m_Elements; }

private:
    friend class Orvane_BaseElement;

    friend class Orvane_AccessibilityManager;

    std::vector<Orvane_BaseElement*> m_Elements;
    bool m_Modal;
    EOrder m_Order;
    // The element focused when this modal layer opened; it gets the focus back at close.
    std::uint64_t m_ReturnFocusId = 0;
};
