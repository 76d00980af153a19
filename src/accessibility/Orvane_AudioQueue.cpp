/*
 * Feeds queued texts and pauses to the voice one at a time. Add first removes what the interrupt
 * mask names, then appends the item, and Pump moves the front item into m_Current once the
 * previous one has ended. A cut-off is only noted in m_CutOff until the next item passes it to the
 * voice or, with nothing left, Add stops the voice itself.
 */
#include "accessibility/Orvane_AudioQueue.h"

#include "engine/Services.h"

#include <algorithm>
#include <utility>

Orvane_AudioQueue::Orvane_AudioQueue(engine::Speech* speech) : m_Speech(speech) {}

engine::Speech& Orvane_AudioQueue::Voice() const
{
    return m_Speech ? *m_Speech : engine::Services::GetSpeech();
}

void Orvane_AudioQueue::Add(SItem item, EInterrupt interrupt)
{
    if (interrupt != EInterrupt::None) {
        // Elements is 79, so a waiting hint (8) goes while an App text (16) stays, because 79 & 16
        // is 0.
        std::erase_if(m_Waiting, [interrupt](const SItem& waiting) {
            return waiting.m_CanBeInterrupted && Hits(interrupt, waiting.m_Type);
        });
        if (m_Current && m_Current->m_CanBeInterrupted && Hits(interrupt, m_Current->m_Type)) {
            m_Current.reset();
            m_PauseLeft = 0.0f;
            m_CutOff = true;
        }
    }
    const bool speaks = !item.m_Text.empty() || item.m_Type == EAudioType::Pause;
    if (speaks) {
        m_Waiting.push_back(std::move(item));
    }
    Pump();
    if (m_CutOff && IsIdle()) {
        // Nothing follows the cut-off text: silence it now.
        Voice().Stop();
        m_CutOff = false;
    }
}

void Orvane_AudioQueue::AddPause(float seconds, bool canBeInterrupted)
{
    SItem pause;
    pause.m_Type = EAudioType::Pause;
    pause.m_CanBeInterrupted = canBeInterrupted;
    pause.m_PauseSeconds = std::max(0.0f, seconds);
    Add(std::move(pause), EInterrupt::None);
}

void Orvane_AudioQueue::Clear()
{
    m_Waiting.clear();
    m_Current.reset();
    m_PauseLeft = 0.0f;
    m_CutOff = false;
    Voice().Stop();
}

void Orvane_AudioQueue::Update(float deltaSeconds)
{
    if (m_Current && m_Current->m_Type == EAudioType::Pause) {
        m_PauseLeft -= deltaSeconds;
    }
    Pump();
}

void Orvane_AudioQueue::Pump()
{
    engine::Speech& voice = Voice();
    for (;;) {
        if (m_Current) {
            const bool busy =
                m_Current->m_Type == EAudioType::Pause ? m_PauseLeft > 0.0f : voice.IsSpeaking();
            if (busy) {
                return;
            }
            m_Current.reset();
        }
        if (m_Waiting.empty()) {
            return;
        }
        m_Current = std::move(m_Waiting.front());
        m_Waiting.pop_front();
        if (m_Current->m_Type == EAudioType::Pause) {
            m_PauseLeft = m_Current->m_PauseSeconds;
            // A pause has no Say call to carry the cut-off, so the old text would play on through
            // it without this Stop.
            if (m_CutOff) {
                voice.Stop();
                m_CutOff = false;
            }
            continue;
        }
        // The loop then tests IsSpeaking, so a text that is not playing after this call is dropped
        // and the next follows at once.
        voice.Say(m_Current->m_Text, m_CutOff);
        m_CutOff = false;
    }
}
