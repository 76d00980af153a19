#pragma once
// What the watch-ad window would show the balance bot: the player who takes every video answers
// the double-up offer too.
#include "services/AdOffer.h"

#include <utility>

class VideoWatcher : public AdOfferPresenter {
public:
    void ShowWatchAdWindow(bool doubleUp) override
    {
        m_DoubleUpOffered = m_DoubleUpOffered || doubleUp;
    }
    bool TakeDoubleUpOffer() { return std::exchange(m_DoubleUpOffered, false); }

private:
    bool m_DoubleUpOffered = false;
};
