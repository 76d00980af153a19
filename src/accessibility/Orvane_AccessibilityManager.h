#pragma once
// The screen reader as the game calls it: speech through the queue, the focus over the
// accessible elements of the open screen and windows, keyboard navigation and the shortcut keys
// that stand in for the reader's gestures. With the reader off nothing is spoken, but the
// keyboard still moves the focus and activates.
//
// Keys: Tab / Shift+Tab, Down / Up and Right / Left move the focus (Left and Right adjust a
// slider first); Home and End go to the first and last element; Enter or Space activate;
// Escape is the back key. While magic gestures are on, Ctrl+Enter is the two-finger double tap
// (the screen's main action, else the focused element is read again) and Backspace the scrub
// gesture (the back key).
#include "accessibility/Orvane_AudioQueue.h"
#include "accessibility/Orvane_BaseElement.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Orvane_AccessibilityManager {
public:
    using EInterrupt = Orvane_AudioQueue::EInterrupt;
    using EAudioType = Orvane_AudioQueue::EAudioType;

    enum class EKey { Tab, Up, Down, Left, Right, Enter, Space, Escape, Backspace, Home, End };

    // Queues an application text (kind App) after cutting off what `interrupt` names. An empty
    // text only cuts off. Nothing happens while the reader is off.
    static void Say(std::string_view text, bool canBeInterrupted = true, bool allowVoiceOver = true,
                    EInterrupt interrupt = EInterrupt::Elements);
    static bool IsEnabled();
    // Switches the mode and stores it; readNotification announces the change.
    static void EnableAccessibility(bool enable, bool readNotification);
    // The stored mode, read once the preference store is open.
    static void LoadState();
    static void EnableMagicGestures(bool enable);
    static bool AreMagicGesturesEnabled();
    // Grouped the way the current number culture groups, exact for every 64-bit value.
    static std::string FormatNumberToCurrentLocale(std::uint64_t number);
    // Moves the focus to the element and reads it (see Orvane_BaseElement::SelectItem).
    static void SelectElement(Orvane_BaseElement* element, bool forceRepeatItem);

    // --- focus and keys
    // True when the key did something.
    static bool HandleKey(EKey key, bool shift = false, bool ctrl = false);
    static Orvane_BaseElement* GetFocusedElement();
    // Moves the focus without reading (a pointer touched the widget); null clears it.
    static void SetFocusSilently(Orvane_BaseElement* element);
    // The elements the keyboard reaches now, in order: the topmost modal layer's while one is
    // open, else those of every layer from the bottom up. With the reader off only usable
    // controls take part.
    static std::vector<Orvane_BaseElement*> NavigableElements();
    // Escape (and the scrub gesture) call this; without one the key stays unused.
    static void SetBackHandler(std::function<bool()> handler);
    // The two-finger double tap of the screen on show.
    static void SetMagicTapHandler(std::function<bool()> handler);

    // Steps the speech queue; once per frame.
    static void Update(float deltaSeconds);
    static Orvane_AudioQueue& Queue();

    // Everything back to a fresh start: reader off, no focus, empty queue, no handlers (tests).
    static void ResetStatics();

    static constexpr const char* kEnabledKey = "Accessibility_ScreenReaderEnabled";

private:
    friend class Orvane_BaseElement;
    friend class Orvane_ElementLayer;

    static void Focus(Orvane_BaseElement* element, bool read, bool forceRepeat);
    static void Read(const Orvane_BaseElement& element, bool withContainer);
    static bool Move(int direction);
    static void AddLayer(Orvane_ElementLayer& layer);
    static void RemoveLayer(Orvane_ElementLayer& layer);
    static void ElementGone(Orvane_BaseElement& element);
    static void LayerToFront(Orvane_ElementLayer& layer);
    static std::uint64_t NextElementId();
};
