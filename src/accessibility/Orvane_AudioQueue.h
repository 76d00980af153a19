#pragma once
// The screen reader's speech queue: texts wait in line and go to the speech service one at a
// time; a new text's interrupt mask cuts off waiting and current texts of the kinds it names.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Speech;
}

class Orvane_AudioQueue {
public:
    // The kinds of queued speech, as bits.
    enum class EAudioType : std::uint32_t {
        Pause = 1,
        Element_Text = 2,
        Element_Type = 4,
        Element_Hint = 8,
        App = 16,
        Container_Name = 32,
        Skippable = 64,
    };

    // Which kinds a new text cuts off, as a mask over EAudioType.
    enum class EInterrupt : std::uint32_t {
        None = 0,
        Elements = 79, // Pause, Element_Text, Element_Type, Element_Hint, Skippable
        All = 127,
    };

    struct SItem {
        std::string m_Text;
        EAudioType m_Type = EAudioType::App;
        bool m_CanBeInterrupted = true;
        bool m_AllowVoiceOver = true;
        float m_PauseSeconds = 0.0f; // for Pause items
    };

    // Speaks through engine::Services::GetSpeech() unless a service is given (tests).
    explicit Orvane_AudioQueue(engine::Speech* speech = nullptr);

    // Cuts off what `interrupt` names, then queues the item. An empty text only cuts off.
    void Add(SItem item, EInterrupt interrupt);
    void AddPause(float seconds, bool canBeInterrupted = true);
    // Drops everything and stops the voice.
    void Clear();
    // Hands the next item to the voice when the current one has ended; pauses count down here.
    void Update(float deltaSeconds);

    const std::deque<SItem>& Waiting() const { return m_Waiting; }
    const std::optional<SItem>& Current() const { return m_Current; }
    bool IsIdle() const { return !m_Current && m_Waiting.empty(); }

    static bool Hits(EInterrupt mask, EAudioType type)
    {
        return (static_cast<std::uint32_t>(mask) & static_cast<std::uint32_t>(type)) != 0;
    }

private:
    engine::Speech& Voice() const;
    void Pump();

    engine::Speech* m_Speech;
    std::deque<SItem> m_Waiting;
    std::optional<SItem> m_Current;
    float m_PauseLeft = 0.0f;
    // The current text was cut off: the next one tells the voice to drop whatever still plays.
    bool m_CutOff = false;
};
