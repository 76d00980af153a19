/*
 * Holds the screen reader's state and moves the focus through the registered layers. HandleKey
 * turns most navigation keys into a target from NavigableElements and hands it to Focus, which
 * tells the old and the new element; Read then queues the texts, and Update drives the queue.
 * Layers and elements are held as plain pointers, so RemoveLayer and ElementGone have to be called
 * before they are destroyed. Keys still move the focus with the reader off, but nothing is read.
 */
#include "accessibility/Orvane_AccessibilityManager.h"

#include "accessibility/AccessibleWords.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/PreferenceStore.h"

#include <algorithm>
#include <utility>

namespace {

struct State {
    bool enabled = false;
    bool magicGestures = false;
    Orvane_AudioQueue queue;
    // Bottom to top.
    std::vector<Orvane_ElementLayer*> layers;
    // Not owned; RemoveLayer and ElementGone clear it so that it does not outlive the element.
    Orvane_BaseElement* focus = nullptr;
    // The layer whose name was read last, so that a name is read once when the focus enters.
    const Orvane_ElementLayer* readLayer = nullptr;
    // Both handlers return true when they have used the key.
    std::function<bool()> back;
    std::function<bool()> magicTap;
    // Not reset: ids stay unique for the whole run, so a remembered id never names a newer
    // element.
    std::uint64_t nextId = 1;
};

// The state is built on the first call, so it is ready even if another static object asks for it
// during startup.
State& S()
{
    static State state;
    return state;
}

// Searches the layers as they stand now, so the id of an element that has gone gives null instead
// of a stale pointer. 0 means no element, as ids start at 1.
Orvane_BaseElement* FindElement(std::uint64_t id)
{
    if (id == 0) {
        return nullptr;
    }
    for (Orvane_ElementLayer* layer : S().layers) {
        for (Orvane_BaseElement* element : layer->Elements()) {
            if (element->Id() == id) {
                return element;
            }
        }
    }
    return nullptr;
}

void NotifyFocus(Orvane_BaseElement* element, bool focused)
{
    if (element && element->m_OnFocusChanged) {
        element->m_OnFocusChanged(focused);
    }
}

// Digits of `number` grouped by three with `separator`.
std::string Grouped(std::uint64_t number, const std::string& separator)
{
    const std::string digits = std::to_string(number);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5. The test for i > 0 keeps 123456 from starting with
        // one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += separator;
        }
        out += digits[i];
    }
    return out;
}

} // namespace

void Orvane_AccessibilityManager::Say(std::string_view text, bool canBeInterrupted,
                                      bool allowVoiceOver, EInterrupt interrupt)
{
    if (!S().enabled) {
        return;
    }
    Orvane_AudioQueue::SItem item;
    item.m_Text = std::string(text);
    item.m_Type = EAudioType::App;
    item.m_CanBeInterrupted = canBeInterrupted;
    item.m_AllowVoiceOver = allowVoiceOver;
    S().queue.Add(std::move(item), interrupt);
}

bool Orvane_AccessibilityManager::IsEnabled()
{
    return S().enabled;
}

void Orvane_AccessibilityManager::EnableAccessibility(bool enable, bool readNotification)
{
    State& s = S();
    if (enable && !s.enabled) {
        // Set before the notice, because Say drops its text while the reader is off.
        s.enabled = true;
        if (readNotification) {
            Say(accessibility::Word(accessibility::EWord::ReaderOn), true, true, EInterrupt::All);
        }
    } else if (!enable && s.enabled) {
        // The notice is queued while the flag is still on, for the same reason. Update does not
        // look at the flag, so the queue keeps running afterwards. Without a notice, pending
        // speech is cleared.
        if (readNotification) {
            Say(accessibility::Word(accessibility::EWord::ReaderOff), true, true, EInterrupt::All);
        } else {
            s.queue.Clear();
        }
        s.enabled = false;
    }
    // Stored and flushed even when the state did not change.
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    store.SetInt(kEnabledKey, enable ? 1 : 0);
    store.Flush();
    engine::log::Debug("Accessibility", "[Accessibility] Screen reader {}", enable ? "on" : "off");
}

void Orvane_AccessibilityManager::LoadState()
{
    // Only a stored 1 turns the reader on; a missing value counts as off. Nothing is announced.
    S().enabled = engine::PreferenceStore::Instance().GetInt(kEnabledKey, 0) == 1;
    engine::log::Debug("Accessibility", "[Accessibility] Screen reader {} as stored",
                       S().enabled ? "on" : "off");
}

void Orvane_AccessibilityManager::EnableMagicGestures(bool enable)
{
    S().magicGestures = enable;
}

bool Orvane_AccessibilityManager::AreMagicGesturesEnabled()
{
    return S().magicGestures;
}

std::string Orvane_AccessibilityManager::FormatNumberToCurrentLocale(std::uint64_t number)
{
    // Doubles hold every integer up to 2^53 exactly; above, group the exact digits the way the
    // culture groups a million.
    constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 53;
    if (number <= kExactInDouble) {
        return engine::NumberFormat::N0(static_cast<double>(number));
    }
    // A formatted million reveals the separator. In "1,000,000" the part after the 1 has 8 bytes;
    // less six zeros that leaves two separators, so one is (8 - 6) / 2 = 1 byte long. A separator
    // of several bytes works the same way.
    const std::string million = engine::NumberFormat::N0(1000000.0);
    if (million.size() >= 7 && million.front() == '1') {
        const std::string rest = million.substr(1);
        const std::string separator = rest.substr(0, (rest.size() - 6) / 2);
        // A culture that groups a million in another way does not match and gets plain digits
        // below.
        if (rest == separator + "000" + separator + "000") {
            return Grouped(number, separator);
        }
    }
    return std::to_string(number);
}

void Orvane_AccessibilityManager::SelectElement(Orvane_BaseElement* element, bool forceRepeatItem)
{
    if (element) {
        Focus(element, true, forceRepeatItem);
    }
}

// --- focus and keys

bool Orvane_AccessibilityManager::HandleKey(EKey key, bool shift, bool ctrl)
{
    State& s = S();
    Orvane_BaseElement* focus = s.focus;
    switch (key) {
    case EKey::Tab:
        return Move(shift ? -1 : 1);
    case EKey::Down:
        return Move(1);
    case EKey::Up:
        return Move(-1);
    case EKey::Left:
    case EKey::Right: {
        const int step = key == EKey::Right ? 1 : -1;
        // An adjustable element uses the key only if its handler returns true; otherwise the key
        // moves the focus. After a change the element is read again without its layer's name.
        if (focus && focus->IsInteractable() && focus->m_OnAdjust && focus->m_OnAdjust(step)) {
            if (s.enabled) {
                Read(*focus, false);
            }
            return true;
        }
        return Move(step);
    }
    case EKey::Home:
    case EKey::End: {
        const auto list = NavigableElements();
        if (list.empty()) {
            return false;
        }
        // The forced repeat reads the element again if the focus is already there.
        Focus(key == EKey::Home ? list.front() : list.back(), true, true);
        return true;
    }
    case EKey::Enter:
    case EKey::Space: {
        if (ctrl && key == EKey::Enter && s.magicGestures) {
            // The magic tap handler goes first; if it declines, the focused element is read
            // instead. With magic gestures off, Ctrl+Enter acts as a plain Enter.
            if (s.magicTap && s.magicTap()) {
                return true;
            }
            if (focus && s.enabled) {
                Read(*focus, false);
                return true;
            }
            return false;
        }
        if (!focus || !focus->IsActive() || !focus->IsInteractable() || !focus->m_OnActivate) {
            return false;
        }
        // The handler may close the window the element lives in; keep nothing of it after.
        const std::uint64_t id = focus->Id();
        const bool used = focus->m_OnActivate();
        Orvane_BaseElement* still = FindElement(id);
        // Only the new value is spoken, and only if the element still exists and still has the
        // focus after its handler ran.
        if (used && still && still == s.focus && still->m_ValueText && s.enabled) {
            Say(still->m_ValueText(), true, true, EInterrupt::Elements);
        }
        return used;
    }
    case EKey::Escape:
        return s.back && s.back();
    case EKey::Backspace:
        return s.magicGestures && s.back && s.back();
    }
    return false;
}

Orvane_BaseElement* Orvane_AccessibilityManager::GetFocusedElement()
{
    return S().focus;
}

void Orvane_AccessibilityManager::SetFocusSilently(Orvane_BaseElement* element)
{
    Focus(element, false, false);
}

std::vector<Orvane_BaseElement*> Orvane_AccessibilityManager::NavigableElements()
{
    const State& s = S();
    std::vector<const Orvane_ElementLayer*> reachable;
    // Searched from the top: the topmost modal layer hides all others, including any that lie
    // above it.
    for (auto it = s.layers.rbegin(); it != s.layers.rend(); ++it) {
        if ((*it)->IsModal()) {
            reachable.push_back(*it);
            break;
        }
    }
    if (reachable.empty()) {
        reachable.assign(s.layers.begin(), s.layers.end());
    }
    std::vector<Orvane_BaseElement*> out;
    for (const Orvane_ElementLayer* layer : reachable) {
        for (Orvane_BaseElement* element : layer->FocusOrder()) {
            // With the reader on, texts and disabled elements can be reached too; with it off,
            // only controls that can be used.
            if (s.enabled || (element->IsControl() && element->IsInteractable())) {
                out.push_back(element);
            }
        }
    }
    return out;
}

void Orvane_AccessibilityManager::SetBackHandler(std::function<bool()> handler)
{
    S().back = std::move(handler);
}

void Orvane_AccessibilityManager::SetMagicTapHandler(std::function<bool()> handler)
{
    S().magicTap = std::move(handler);
}

void Orvane_AccessibilityManager::Update(float deltaSeconds)
{
    S().queue.Update(deltaSeconds);
}

Orvane_AudioQueue& Orvane_AccessibilityManager::Queue()
{
    return S().queue;
}

// The layer list stays as it is, since its layers may still be in use and would otherwise drop out
// of navigation. The focused element is not notified.
void Orvane_AccessibilityManager::ResetStatics()
{
    State& s = S();
    s.queue.Clear();
    s.enabled = false;
    s.magicGestures = false;
    s.focus = nullptr;
    s.readLayer = nullptr;
    s.back = {};
    s.magicTap = {};
}

// --- private

void Orvane_AccessibilityManager::Focus(Orvane_BaseElement* element, bool read, bool forceRepeat)
{
    State& s = S();
    // Setting the same focus again runs no callbacks, and reads the element only when a repeat is
    // asked for.
    if (element == s.focus) {
        if (element && read && forceRepeat && s.enabled) {
            Read(*element, true);
        }
        return;
    }
    Orvane_BaseElement* old = s.focus;
    // Changed before the callbacks run, so that they already see the new focus.
    s.focus = element;
    NotifyFocus(old, false);
    NotifyFocus(element, true);
    // A callback may have moved the focus on, in which case this element is no longer the one to
    // read.
    if (element && read && s.enabled && s.focus == element) {
        Read(*element, true);
    }
}

void Orvane_AccessibilityManager::Read(const Orvane_BaseElement& element, bool withContainer)
{
    State& s = S();
    // Only the first text queued interrupts earlier speech. The later ones use None, or the
    // element's text would cut off the layer name just queued.
    EInterrupt cut = EInterrupt::Elements;
    const Orvane_ElementLayer* layer = element.Layer();
    if (withContainer && layer && layer != s.readLayer) {
        s.readLayer = layer;
        if (!layer->m_Name.empty()) {
            s.queue.Add({layer->m_Name, EAudioType::Container_Name}, cut);
            cut = EInterrupt::None;
        }
    }
    s.queue.Add({element.Reading(), EAudioType::Element_Text}, cut);
    if (!element.m_Hint.empty()) {
        s.queue.Add({element.m_Hint, EAudioType::Element_Hint}, EInterrupt::None);
    }
}

bool Orvane_AccessibilityManager::Move(int direction)
{
    const auto list = NavigableElements();
    if (list.empty()) {
        return false;
    }
    const auto it = std::find(list.begin(), list.end(), S().focus);
    const int n = static_cast<int>(list.size());
    int index;
    // Without a focus in the list, moving forward starts at the first element and moving back at
    // the last.
    if (it == list.end()) {
        index = direction >= 0 ? 0 : n - 1;
    } else {
        // Adding n before the second remainder keeps the index from going negative: from 0 of 5, a
        // step of -1 gives -1, then 4, so the focus wraps to the end.
        index = ((static_cast<int>(it - list.begin()) + direction) % n + n) % n;
    }
    Focus(list[static_cast<std::size_t>(index)], true, true);
    return true;
}

void Orvane_AccessibilityManager::AddLayer(Orvane_ElementLayer& layer)
{
    State& s = S();
    if (layer.IsModal()) {
        // An id is kept instead of a pointer, because the element may be gone by the time the
        // window closes.
        layer.m_ReturnFocusId = s.focus ? s.focus->Id() : 0;
    }
    s.layers.push_back(&layer);
}

void Orvane_AccessibilityManager::RemoveLayer(Orvane_ElementLayer& layer)
{
    State& s = S();
    // Taken out first, so that the search for the return focus below cannot find an element of the
    // closing layer.
    std::erase(s.layers, &layer);
    if (s.readLayer == &layer) {
        // Forgotten, so that the name is read again if the layer returns.
        s.readLayer = nullptr;
    }
    const bool focusInside = s.focus && s.focus->Layer() == &layer;
    if (focusInside) {
        Orvane_BaseElement* old = s.focus;
        s.focus = nullptr;
        NotifyFocus(old, false);
    }
    // A closed window hands the focus back to where it was when the window opened.
    if (layer.IsModal() && !s.focus) {
        // Reached only if nothing else holds the focus. If the remembered element is gone, the
        // focus stays empty.
        if (Orvane_BaseElement* back = FindElement(layer.m_ReturnFocusId)) {
            Focus(back, true, false);
        }
    }
}

// Clears the focus without calling the element's callback.
void Orvane_AccessibilityManager::ElementGone(Orvane_BaseElement& element)
{
    if (S().focus == &element) {
        S().focus = nullptr;
    }
}

// The last place in the list is the top, where the search for a modal layer begins.
void Orvane_AccessibilityManager::LayerToFront(Orvane_ElementLayer& layer)
{
    State& s = S();
    std::erase(s.layers, &layer);
    s.layers.push_back(&layer);
}

std::uint64_t Orvane_AccessibilityManager::NextElementId()
{
    return S().nextId++;
}
