/*
 * Attaches the progression features to a headless host and puts the stacked hooks in the
 * controller for as long as they are attached. ProgressionGame holds the host's own continuing
 * back, attaches, and only then continues.
 */
#include "progression/ProgressionHost.h"

ProgressionAttachment::ProgressionAttachment(GameHost& host, SceneLoader* loader) : m_Host(host)
{
    m_Progression = std::make_unique<Progression>(host.Game(), host.Scheduler(), loader);
    m_Hooks.Attach(m_Progression.get());
    host.Game().SetHooks(&m_Hooks);
}

ProgressionAttachment::~ProgressionAttachment()
{
    // The controller leaves these hooks before they lose their features, so it never calls them
    // half detached.
    m_Host.Game().SetHooks(&m_Host.Recorder());
    m_Hooks.Attach(nullptr);
}

void ProgressionAttachment::Continue(bool finishCatchup)
{
    m_Host.Game().ContinueGame(false);
    if (finishCatchup) {
        m_Host.FinishCatchup();
    }
}

ProgressionGame::ProgressionGame(GameHostOptions options)
{
    // Both wishes are read before `options` is changed and moved away.
    const bool continueGame = options.continueGame;
    const bool finishCatchup = options.finishStartupCatchup;
    options.continueGame = false;
    m_Host = std::make_unique<GameHost>(std::move(options));
    m_Attachment = std::make_unique<ProgressionAttachment>(*m_Host);
    if (continueGame) {
        m_Attachment->Continue(finishCatchup);
    }
}

ProgressionGame::~ProgressionGame()
{
    // The attachment's destructor still uses the host, so it must go first.
    m_Attachment.reset();
    m_Host.reset();
}
